#pragma once
// Registry names of the windows that core opens but cannot include, as they are built in the
// libraries above it. Those windows take their own names from here.

#include <QLatin1StringView>

namespace pagelark::windowname {

inline constexpr QLatin1StringView AutoBackup{"frmAutoBackup"};
inline constexpr QLatin1StringView CreateCompany{"frmCreateCompany"};

} // namespace pagelark::windowname

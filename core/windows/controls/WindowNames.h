#pragma once
// Registry names of the windows that are opened from below the library or folder that builds them
// (the main window from the kit, backup and creation from the company list). Those windows take
// their own names from here.

#include <QLatin1StringView>

namespace pagelark::windowname {

inline constexpr QLatin1StringView MainWindow{"MDIForm1"};
inline constexpr QLatin1StringView AutoBackup{"frmAutoBackup"};
inline constexpr QLatin1StringView CreateCompany{"frmCreateCompany"};

} // namespace pagelark::windowname

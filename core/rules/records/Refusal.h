#pragma once
// Why a store or an entry check turned something down, as every area's rules give it back: the text the
// window shows, the box the focus goes back to, and the icon of the message.

#include <QString>

namespace pagelark {

enum class RefusalIcon { Information, Critical };

// The field of a refusal about one value read on its own (a typed card number): the caller knows its box.
enum class ValueField { Value };

template<typename Field = ValueField>
struct Refusal
{
    QString text;
    Field field{};
    RefusalIcon icon = RefusalIcon::Information;

    // The same refusal about a box of the caller's own.
    template<typename Other>
    Refusal<Other> about(Other box) const
    {
        return {text, box, icon};
    }

    bool operator==(const Refusal &) const = default;
};

} // namespace pagelark

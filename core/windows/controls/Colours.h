#pragma once
// The colours the windows are drawn in, named once for every window. Windows colour values
// (&H00BBGGRR): the red part is the lowest byte.

#include <cstdint>

namespace pagelark::Colours {

inline constexpr std::uint32_t White = 0xFFFFFF;
inline constexpr std::uint32_t Black = 0x000000;

// Bands and title strips.
inline constexpr std::uint32_t Band = 0xDFB33E;       // across the top of the entry and register windows
inline constexpr std::uint32_t BandBorder = 0x804000; // dark blue: band edges, status bars, closing boxes
inline constexpr std::uint32_t GroupBand = 0xBB8A48;
inline constexpr std::uint32_t CompanyBand = 0xA75C0A;
inline constexpr std::uint32_t TitleStrip = 0x9E771B; // over the voucher windows' detail frames
inline constexpr std::uint32_t SearchTitle = 0x800080;

// Backgrounds of fields and panels.
inline constexpr std::uint32_t FieldBack = 0xFEF7F3;  // an entry field without the focus, the detail frames
inline constexpr std::uint32_t FocusBack = 0xC0FFC0;  // an entry field with the focus
inline constexpr std::uint32_t StripeBack = 0xF3F3ED; // every second list row, the group window's boxes
inline constexpr std::uint32_t DetailBack = 0xF2E4D7; // boxes filled by a lookup, never typed into
inline constexpr std::uint32_t CountBack = 0xE0E0E0;
inline constexpr std::uint32_t PanelBack = 0xEEDDBB; // the book list's search and import panels, the splash notice
inline constexpr std::uint32_t Yellow = 0x00FFFF;    // the card import panel, the member search panel
inline constexpr std::uint32_t HomePanel = 0xFFFFC0;
inline constexpr std::uint32_t VideoPanel = 0x80C0FF;
inline constexpr std::uint32_t VideoListBack = 0xF1F0D6;
inline constexpr std::uint32_t CompanyListBack = 0xFDF5E1;
inline constexpr std::uint32_t CompanySearchBack = 0xD9FBFB;

// Text.
inline constexpr std::uint32_t FieldText = 0x800000; // navy: typed text, frame captions, import steps
inline constexpr std::uint32_t Maroon = 0x000080;    // member lines, counts, search filters
inline constexpr std::uint32_t Red = 0x0000C0;       // status lines, panel captions, the group's delete button
inline constexpr std::uint32_t BrightRed = 0x0000FF; // the current page among the page links
inline constexpr std::uint32_t Blue = 0xFF0000;      // links
inline constexpr std::uint32_t HeaderBlue = 0xC00000;
inline constexpr std::uint32_t Green = 0x008000;
inline constexpr std::uint32_t DarkGrey = 0x404040;

} // namespace pagelark::Colours

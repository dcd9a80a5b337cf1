#pragma once

class QPalette;

// The icons of every window come from the installed breeze icon theme
// (QIcon::fromTheme with a breeze icon name): "breeze" on light skins,
// "breeze-dark" on dark ones. The theme is program-wide: set at start and
// switched with the skin; icons already shown follow the switch.
namespace IconTheme {

inline constexpr const char *Light = "breeze";
inline constexpr const char *Dark = "breeze-dark";

// True when the palette's window colour is dark.
bool IsDark(const QPalette &palette);

// Makes the theme that suits the palette current (and makes sure the
// system's icon folders are searched, which some platform plugins omit).
void ApplyFor(const QPalette &palette);

} // namespace IconTheme

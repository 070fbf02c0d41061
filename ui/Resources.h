#pragma once
// @short The pictures built into the programs: the start picture and the icon.

#include <QIcon>
#include <QPixmap>

namespace Resources {

inline constexpr const char *kBuiltinPicture = ":/veritor/builtin.jpg";
inline constexpr const char *kIcon = ":/veritor/veritor.png";

// Registers the resources of the ui library. A static library's resources are dropped by the
// linker unless someone asks for them; every function here calls it, so callers need not.
void init();
QPixmap builtinPicture();
QIcon appIcon();

} // namespace Resources

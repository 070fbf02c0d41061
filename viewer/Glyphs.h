#pragma once
// @short Small drawn pictures for the viewer's buttons where the style offers none.

#include <QIcon>

namespace Glyphs {

enum class Kind {
    Find,
    FindNext,
    FindCursor,
    Font,
    Fade,
    Top,
    Bottom
};

QIcon icon(Kind kind);

} // namespace Glyphs

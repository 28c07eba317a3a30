// The line a data-window object shows its text on, on the screen, as the renderer draws it: for the field
// of the cell being edited, which stands where the cell's text stood.
#pragma once

#include "dwrender/renderer.h"
#include "textfit/text_fit.h"

namespace vt::dw {

// The font and the place of the line a text, column, computed field or button shows on one line for a row
// when its box is lower than two lines of its font (textfit/text_fit.h); its design's font and the centre
// of its box otherwise.
textfit::Fitted fittedLine(const Renderer& renderer, const RenderObject& o, long row);

// The font and the place of the line of a label (Renderer::labels) as the renderer draws it, in the box it
// is laid in: its own, or the part of it inside the object where its own reaches out of it.
textfit::Fitted fittedLabel(const Renderer& renderer, const RenderObject& o, long row,
                            const Renderer::Label& label);

}  // namespace vt::dw

#include "engine/render/canvas_painter.h"

namespace eng::render {

// Walks the canvases of the running engine; filled in once the canvas model is in place.
void CanvasPainter::draw_canvases(int, int) {}

}  // namespace eng::render

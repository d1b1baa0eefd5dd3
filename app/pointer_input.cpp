// A press with its click count turned into the handlers' press and double click.
#include "app/pointer_input.h"

#include "app/form.h"

void DispatchPress(MouseButton button, int clickCount, std::int32_t x, std::int32_t y) {
    if (button == MouseButton::Left && clickCount >= 2 && clickCount % 2 == 0) DispatchDblClick(x, y);
    DispatchMouseDown(button, x, y);
}

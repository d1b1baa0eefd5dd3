// The title screen's menu: the highlight under the pointer, the items on a press.
#pragma once

#include <cstdint>

void TitleMouseMove(std::int32_t X, std::int32_t Y);
void TitleMouseDown();

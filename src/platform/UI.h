#pragma once

// Everything of the UI model in one include: canvases, rectangles, images, texts, buttons, pointer
// events and the hit test. The runtime keeps all of it headless; the app draws it.
#include "platform/Button.h"
#include "platform/Canvas.h"
#include "platform/EventSystem.h"
#include "platform/Graphic.h"
#include "platform/Image.h"
#include "platform/Picture.h"
#include "platform/PointerEventData.h"
#include "platform/PointerHandlers.h"
#include "platform/RectTransform.h"
#include "platform/RectTransformUtility.h"
#include "platform/Text.h"

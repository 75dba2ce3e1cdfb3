#pragma once
// The asset kind registry is part of the face toward the game: the game declares kinds of its own.
#include "platform/AssetKinds.h"

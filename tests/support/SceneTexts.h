#pragma once
// Scene files, as text, that several tests and benchmarks build.
#include <string>
#include <string_view>

// A level with its controller, UI registry (label root, food fever banner), hat and camera
// singletons, a joystick, the player and one opponent. The characters float (no gravity, no
// vertical motion) so that only the game moves them. `playerExtra` adds field lines to the
// player's component, `playerChildren` child entries (each "      - ...") under the player.
// A test character's components, from "components:" down to its character of `type` (see the .cpp).
std::string CharacterComponentsYaml(std::string_view type, std::string_view bodyFields = "",
                                    std::string_view colliderFields = "");

std::string ArenaYaml(std::string_view playerExtra = "", std::string_view opponentExtra = "",
                      std::string_view playerChildren = "");

// A 1280 x 720 canvas whose transparent, full-screen child "JoystickArea" carries the joystick's
// area checker; `moreChildren` adds entries (each "      - ...") drawn over it.
std::string JoystickAreaYaml(std::string_view moreChildren = "");

#pragma once

#include "data/User.h"

// The privileges a level gives: applied when a user is created and whenever the level is changed in the user
// editor. Viewers only view; authors also modify and back up; supervisors also create; administrators may do
// everything, edit users included.
TUserPrivs UserLevelPreset(TUserLevel level);

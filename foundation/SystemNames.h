#pragma once

#include <QString>

// The logged-on user's account name ($USER, else the password database); empty when neither knows it.
QString SystemUserName();

// The computer's name, cut to the 15 characters the older platform allowed.
QString SystemComputerName();

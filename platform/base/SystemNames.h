#pragma once

#include <QString>

// The logged-on user's account name ($USER, else $LOGNAME, else the password database); empty when none knows it.
QString SystemUserName();

// This computer's name, whole: a column that stores it cuts it to its own width.
QString SystemComputerName();

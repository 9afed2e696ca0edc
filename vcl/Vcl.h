#pragma once
// Everything the window code needs from the widget layer.

#include "Application.h"
#include "ComCtrls.h"
#include "Dialogs.h"
#include "ExtCtrls.h"
#include "FileNames.h"
#include "Forms.h"
#include "Keys.h"
#include "Menus.h"
#include "Palette.h"
#include "StdCtrls.h"
#include "Types.h"

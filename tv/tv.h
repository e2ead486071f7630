// The whole text-UI framework.
#pragma once

#include "tv/app.h"
#include "tv/backend.h"
#include "tv/controls.h"
#include "tv/help.h"
#include "tv/menus.h"
#include "tv/msgbox.h"
#include "tv/scrollbar.h"
#include "tv/stddlg.h"
#include "tv/streams.h"
#include "tv/types.h"
#include "tv/views.h"

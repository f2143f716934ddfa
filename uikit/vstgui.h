#pragma once

// Everything a plug-in's editor, views and controls use from the kit.
#include "uikit/cbitmap.h"
#include "uikit/ccontrol.h"
#include "uikit/cdrawcontext.h"
#include "uikit/cframe.h"
#include "uikit/controls/cknob.h"
#include "uikit/controls/cparamdisplay.h"
#include "uikit/controls/ctextlabel.h"
#include "uikit/controls/cvumeter.h"
#include "uikit/cviewcontainer.h"
#include "uikit/cvstguitimer.h"
#include "uikit/iuidescription.h"
#include "uikit/iviewcreator.h"
#include "uikit/uiattributes.h"
#include "uikit/uiviewcreatorattributes.h"
#include "uikit/uiviewfactory.h"
#include "uikit/vst3editor.h"

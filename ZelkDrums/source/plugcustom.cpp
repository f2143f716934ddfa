// The instrument has no views of its own: it offers the shell's toggle
// controls to its description, registered while the bundle loads, in this order.
#include "shell/togglebuttoncreators.h"

#include "uikit/uiviewcreatorattributes.h"

static ZelkSelectButtonViewCreator __gZelkSelectButtonViewCreator;
static ZelkPushButtonViewCreator __gZelkPushButtonViewCreator;

// The views ZelkBass offers its description beyond the kit's own: the two
// toggle controls, registered while the bundle loads, in this order.
#include "shell/togglebuttoncreators.h"

#include "uikit/uiviewcreatorattributes.h"

static ZelkSelectButtonViewCreator __gZelkSelectButtonViewCreator;
static ZelkPushButtonViewCreator __gZelkPushButtonViewCreator;

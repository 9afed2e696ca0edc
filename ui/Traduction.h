#pragma once

// Qt's own texts (standard dialog buttons, context menus, file dialogs) in French, like the rest of the window.
// Returns whether the translation was found and installed.
bool installerTraductionQt();

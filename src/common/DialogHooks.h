#pragma once

// Installs the program's real dialogs (message boxes, input box, file dialogs,
// desktop opener, progress window, clipboard) into uiHooks().
void InstallDialogHooks();

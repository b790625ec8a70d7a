/*
 * Logs the request, then asks the world to end the application.
 */
#include "game/screens/QuitPanel.h"

#include "game/flow/MyDebug.h"

void QuitPanel::Quit() {
    MyDebug::Log("QuitPanel: quitting");
    GetWorld().RequestQuit();
}

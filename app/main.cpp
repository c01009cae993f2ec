/*
 * Hands program start to wxWidgets, which creates and runs a KestruneApp.
 */
#include "app/KestruneApp.h"

wxIMPLEMENT_APP(KestruneApp);

// The converter program: its one application object (the class library's entry runs it).
#include "CFlintorApp.h"

CFlintorApp theApp;

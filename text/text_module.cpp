/*
 * Names the shared module and entry symbol that TTextModule loads.
 */
#include "text_module.h"

TTextModule::TTextModule() : module_(SURFACE3D_TEXT_MODULE, kTextEntryName, "the text stage") {}

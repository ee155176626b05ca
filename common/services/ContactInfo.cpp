/*
 * Defines ContactInfo's virtual destructor, defaulted, outside its class definition.
 */
#include "common/services/ContactInfo.h"

ContactInfo::~ContactInfo() = default;

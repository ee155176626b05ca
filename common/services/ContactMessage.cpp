/*
 * Defines ContactMessage's virtual destructor, defaulted, outside its class definition.
 */
#include "common/services/ContactMessage.h"

ContactMessage::~ContactMessage() = default;

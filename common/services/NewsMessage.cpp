/*
 * Keeps the destructor out of line, so it is emitted in this file.
 */
#include "common/services/NewsMessage.h"

// Copies keep text, date, time, link and show time as they are.
NewsMessage::~NewsMessage() = default;

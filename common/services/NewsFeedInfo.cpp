/*
 * Keeps the destructor out of line, so it is emitted in this file.
 */
#include "common/services/NewsFeedInfo.h"

// Copy members stay defaulted, so copies keep all four fields.
NewsFeedInfo::~NewsFeedInfo() = default;

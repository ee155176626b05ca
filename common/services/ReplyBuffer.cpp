#include "common/services/ReplyBuffer.h"

#include <cstdlib>

void ReplyBuffer::Free()
{
    std::free(m_Data);
    m_Data = nullptr;
    m_Size = 0;
    m_Capacity = 0;
}

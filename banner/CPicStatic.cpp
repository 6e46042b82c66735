#include "CPicStatic.h"

#include "_TDIB.h"

CPicStatic::CPicStatic() : m_strUrl(QUORVEL_CLIENT_URL) {}

CPicStatic::~CPicStatic()
{
    delete m_pDib;
}

const MessageMap CPicStatic::messageMap{&CStatic::messageMap, {}};

/*
 * Keeps a mutex-guarded list of images that QML requests by their index, given as the image id.
 */
#include "engine/styling/ContactsImageProvider.h"

#include <QMutexLocker>

ContactsImageProvider::ContactsImageProvider(ImageType type, Flags flags)
    : QQuickImageProvider(type, flags)
{
}

ContactsImageProvider::~ContactsImageProvider() = default;

QImage ContactsImageProvider::requestImage(const QString& id, QSize* size, const QSize& requestedSize)
{
    Q_UNUSED(size);
    Q_UNUSED(requestedSize);
    // An id that is no number reads as 0 and gets the first image; an index out of range gives a
    // null QImage.
    const int n = id.toInt();
    QMutexLocker lock(&m_Mutex);
    if (n < 0 || n >= m_Images.size())
        return QImage();
    return m_Images.at(n);
}

void ContactsImageProvider::append(const QImage& image)
{
    QMutexLocker lock(&m_Mutex);
    m_Images.append(image);
}

void ContactsImageProvider::setImages(const QList<QImage>& images)
{
    QMutexLocker lock(&m_Mutex);
    m_Images = images;
}

void ContactsImageProvider::clear()
{
    QMutexLocker lock(&m_Mutex);
    m_Images.clear();
}

int ContactsImageProvider::count() const
{
    QMutexLocker lock(&m_Mutex);
    return m_Images.size();
}

QList<QImage> ContactsImageProvider::images() const
{
    QMutexLocker lock(&m_Mutex);
    // Returns the list as it stood under the lock; later changes do not show in it.
    return m_Images;
}

#include "COleDataSource.h"

#include "TestSeams.h"

#include <QApplication>
#include <QDrag>
#include <QMimeData>
#include <QString>
#include <QUrl>
#include <QWidget>

#include <cstring>

namespace {

constexpr char kUrlFormatName[] = "UniformResourceLocator";

std::string FormatName(CLIPFORMAT format)
{
    char name[256];
    const int length = GetClipboardFormatName(format, name, int(sizeof name));
    return std::string(name, std::size_t(length));
}

// The whole block, as a program on Windows would receive it.
std::string BlockBytes(HGLOBAL block)
{
    const SIZE_T size = GlobalSize(block);
    const auto* data = static_cast<const char*>(GlobalLock(block));
    if (data == nullptr)
        return {};
    std::string bytes(data, size);
    GlobalUnlock(block);
    return bytes;
}

// Text blocks end at their first zero byte.
std::string TextOfBlock(const std::string& bytes) { return bytes.substr(0, bytes.find('\0')); }

// An address with a scheme stands as it is; a bare host name is what a user would type into a
// browser. Anything that is no web address gives no URL, and the peers then get the text only.
QUrl UrlOfText(const std::string& text)
{
    const QString address = QString::fromUtf8(text.data(), qsizetype(text.size())).trimmed();
    if (address.isEmpty())
        return {};
    const QUrl withScheme(address, QUrl::TolerantMode);
    if (withScheme.isValid() && withScheme.scheme().size() > 1)
        return withScheme;
    const QUrl guessed = QUrl::fromUserInput(address);
    return guessed.isValid() && !guessed.isLocalFile() ? guessed : QUrl();
}

void Add(std::vector<std::pair<std::string, std::string>>& mime, std::string type, std::string bytes)
{
    for (auto& [existing, data] : mime) {
        if (existing == type)
            return; // the first block of a format wins, as with several cached blocks on Windows
    }
    mime.emplace_back(std::move(type), std::move(bytes));
}

// Linux peers know nothing of Windows formats: a web address also travels as a URI list,
// as Mozilla's URL type (UTF-16, host order) and as plain text.
void AddUrlForLinuxPeers(std::vector<std::pair<std::string, std::string>>& mime, const std::string& text)
{
    if (text.empty())
        return;
    const QUrl url = UrlOfText(text);
    if (url.isValid()) {
        Add(mime, "text/uri-list", url.toEncoded().toStdString() + "\r\n");
        const QString mozUrl = QString::fromUtf8(url.toEncoded());
        Add(mime, "text/x-moz-url",
            std::string(reinterpret_cast<const char*>(mozUrl.utf16()), std::size_t(mozUrl.size()) * 2));
    }
    Add(mime, "text/plain", text);
}

Qt::DropActions ToDropActions(DWORD effects)
{
    Qt::DropActions actions;
    if (effects & DROPEFFECT_COPY)
        actions |= Qt::CopyAction;
    if (effects & DROPEFFECT_MOVE)
        actions |= Qt::MoveAction;
    if (effects & DROPEFFECT_LINK)
        actions |= Qt::LinkAction;
    return actions;
}

DROPEFFECT ToDropEffect(Qt::DropAction action)
{
    switch (action) {
    case Qt::CopyAction: return DROPEFFECT_COPY;
    case Qt::MoveAction:
    case Qt::TargetMoveAction: return DROPEFFECT_MOVE;
    case Qt::LinkAction: return DROPEFFECT_LINK;
    default: return DROPEFFECT_NONE;
    }
}

Qt::DropAction DefaultAction(Qt::DropActions actions)
{
    for (Qt::DropAction action : {Qt::CopyAction, Qt::LinkAction, Qt::MoveAction}) {
        if (actions & action)
            return action;
    }
    return Qt::IgnoreAction;
}

DROPEFFECT RunDragLoop(const platform::DragOffer& offer)
{
    if (qobject_cast<QApplication*>(QCoreApplication::instance()) == nullptr)
        return DROPEFFECT_NONE;
    const Qt::DropActions actions = ToDropActions(offer.allowedEffects);
    if (!actions)
        return DROPEFFECT_NONE;
    auto* mimeData = new QMimeData;
    for (const auto& [type, bytes] : offer.mimeData)
        mimeData->setData(QString::fromStdString(type), QByteArray(bytes.data(), qsizetype(bytes.size())));
    // The drag belongs to the window under the mouse; any object will do when there is none.
    QObject* source = QWidget::mouseGrabber();
    if (source == nullptr)
        source = QApplication::widgetAt(QCursor::pos());
    if (source == nullptr)
        source = QCoreApplication::instance();
    // The toolkit deletes the drag, and with it the data, once the target is done with it: on X11
    // a target in another process asks for the data only after exec has returned.
    auto* drag = new QDrag(source);
    drag->setMimeData(mimeData);
    return ToDropEffect(drag->exec(actions, DefaultAction(actions)));
}

} // namespace

COleDataSource::COleDataSource() = default;

COleDataSource::~COleDataSource() { Empty(); }

void COleDataSource::CacheGlobalData(CLIPFORMAT cfFormat, HGLOBAL hGlobal, LPFORMATETC lpFormatEtc)
{
    if (hGlobal == nullptr)
        return;
    FORMATETC format{cfFormat, nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL};
    if (lpFormatEtc != nullptr) {
        format = *lpFormatEtc;
        format.cfFormat = cfFormat;
    }
    m_cache.push_back({format, hGlobal});
}

void COleDataSource::Empty()
{
    for (const CachedBlock& cached : m_cache)
        GlobalFree(cached.hGlobal);
    m_cache.clear();
}

DROPEFFECT COleDataSource::DoDragDrop(DWORD dwEffects, LPCRECT, COleDropSource*)
{
    platform::DragOffer offer{dwEffects, {}, {}};
    for (const CachedBlock& cached : m_cache) {
        offer.formats.push_back(cached.format);
        const std::string bytes = BlockBytes(cached.hGlobal);
        if (cached.format.cfFormat == CF_TEXT) {
            Add(offer.mimeData, "text/plain", TextOfBlock(bytes));
            continue;
        }
        const std::string mimeType = platform::MimeTypeOfClipboardFormat(cached.format.cfFormat);
        if (mimeType.empty())
            continue;
        Add(offer.mimeData, mimeType, bytes);
        if (FormatName(cached.format.cfFormat) == kUrlFormatName)
            AddUrlForLinuxPeers(offer.mimeData, TextOfBlock(bytes));
    }
#ifdef QUORVEL_TEST_SEAMS
    if (const auto& handler = platform::seams::DragHandler())
        return handler(offer);
#endif
    return RunDragLoop(offer);
}

namespace platform {

std::string MimeTypeOfClipboardFormat(CLIPFORMAT format)
{
    const std::string name = FormatName(format);
    if (name.empty())
        return {};
    return "application/x-qt-windows-mime;value=\"" + name + "\"";
}

} // namespace platform

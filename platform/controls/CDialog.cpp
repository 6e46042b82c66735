#include "CDialog.h"

#include "CFont.h"
#include "CWinThread.h"
#include "ControlClasses.h"
#include "DialogTemplates.h"
#include "GdiRecords.h"
#include "Icons.h"
#include "TestSeams.h"
#include "TextConversion.h"

#include <QComboBox>
#include <QEventLoop>
#include <QFontMetrics>
#include <QWidget>

using platform::DialogState;
using platform::Live;
using platform::Window;
using platform::WindowKind;

const MessageMap CDialog::messageMap{&CWnd::messageMap, {
    OnMessage(WM_INITDIALOG, &CDialog::HandleInitDialog),
    OnCommand(BN_CLICKED, IDOK, &CDialog::OnOKCommand),
    OnCommand(BN_CLICKED, IDCANCEL, &CDialog::OnCancelCommand),
}};

namespace {

int MulDiv(int value, int numerator, int denominator)
{
    const long long product = static_cast<long long>(value) * numerator;
    const long long half = denominator / 2;
    return static_cast<int>(product >= 0 ? (product + half) / denominator : (product - half) / denominator);
}

WindowKind KindOf(DialogItemKind kind)
{
    switch (kind) {
    case DialogItemKind::Button:
        return WindowKind::Button;
    case DialogItemKind::Edit:
        return WindowKind::Edit;
    case DialogItemKind::Static:
        return WindowKind::Static;
    case DialogItemKind::ComboBox:
        return WindowKind::ComboBox;
    }
    return WindowKind::Static;
}

// Dialog base units from the dialog font: the average width of the Latin letters (rounded as
// the system does) and the font's height.
void BaseUnits(const QFont& font, int& x, int& y)
{
    const QFontMetrics metrics(font);
    const int width = metrics.horizontalAdvance(QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"));
    x = std::max(1, (width / 26 + 1) / 2);
    y = std::max(1, metrics.height());
}

// ownCaption: the layer draws the title bar itself, where the toolkit's would offer too much.
Qt::WindowFlags DialogFlags(DWORD style, bool hasOwner, bool ownCaption)
{
    const Qt::WindowFlags type = hasOwner ? Qt::Dialog : Qt::Window;
    // Alone: the toolkit takes any button hint as a request for a frame.
    if (ownCaption)
        return type | Qt::FramelessWindowHint;
    Qt::WindowFlags flags = type | Qt::CustomizeWindowHint | Qt::WindowTitleHint;
    if ((style & WS_SYSMENU) != 0)
        flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
    if ((style & WS_MINIMIZEBOX) != 0)
        flags |= Qt::WindowMinimizeButtonHint;
    if ((style & WS_MAXIMIZEBOX) != 0)
        flags |= Qt::WindowMaximizeButtonHint;
    return flags;
}

bool IsTabStop(const Window* child)
{
    return child != nullptr && child->widget != nullptr && (child->style & WS_TABSTOP) != 0 &&
           (child->style & WS_DISABLED) == 0 && !child->widget->isHidden();
}

// The dialog's child that holds the window (the window itself or an ancestor of it).
Window* ChildOfDialog(Window* dialog, Window* window)
{
    while (window != nullptr && Live(window->parent) != nullptr && window->parent != dialog)
        window = window->parent;
    return window != nullptr && window->parent == dialog ? window : nullptr;
}

WPARAM CommandWParam(int id, UINT code)
{
    return static_cast<WPARAM>(static_cast<DWORD>(MAKELONG(static_cast<WORD>(id), static_cast<WORD>(code))));
}

DialogState* StateOf(HWND hWnd) { return platform::ClassStateOf<DialogState>(Live(hWnd)); }

} // namespace

CDialog::CDialog() = default;

CDialog::CDialog(UINT nIDTemplate, CWnd* pParentWnd) : m_nIDTemplate(nIDTemplate), m_pParentWnd(pParentWnd) {}

CDialog::~CDialog() = default;

BOOL CDialog::BuildFromTemplate(CWnd* owner)
{
    const DialogTemplate* templ = FindDialogTemplate(m_nIDTemplate);
    if (templ == nullptr || Live(m_hWnd) != nullptr)
        return FALSE;
    const QFont font = platform::ReplacementFont(templ->fontName, templ->pointSize);
    int unitX = 6;
    int unitY = 13;
    BaseUnits(font, unitX, unitY);
    auto toPixels = [&](int x, int y, int cx, int cy) {
        return QRect(MulDiv(x, unitX, 4), MulDiv(y, unitY, 8), MulDiv(cx, unitX, 4), MulDiv(cy, unitY, 8));
    };

    const QRect client = toPixels(templ->x, templ->y, templ->cx, templ->cy);
    HWND hWnd = platform::CreateWindowRecord(WindowKind::Dialog, templ->caption, (templ->style & ~WS_VISIBLE) & ~WS_CHILD,
                                             templ->exStyle, client, owner != nullptr ? owner->m_hWnd : nullptr, 0);
    if (hWnd == nullptr)
        return FALSE;
    hWnd->object = this;
    m_hWnd = hWnd;
    hWnd->style |= templ->style & WS_VISIBLE;
    DialogState* dialog = StateOf(hWnd);
    dialog->baseUnitX = unitX;
    dialog->baseUnitY = unitY;
    dialog->font = std::make_unique<CFont>();
    platform::AttachQFont(*dialog->font, font);
    hWnd->font = dialog->font->m_hObject;

    QWidget* widget = hWnd->widget;
    const bool ownCaption = platform::TakesLayerCaption(templ->style);
    widget->setWindowFlags(DialogFlags(templ->style, owner != nullptr, ownCaption));
    widget->setWindowTitle(platform::ToQString(templ->caption));
    widget->setFont(font);
    if (ownCaption)
        platform::AttachCaption(hWnd);
    // The dialog has a fixed size: it can be minimised, not resized or maximised.
    widget->setFixedSize(client.size().grownBy(hWnd->nonClient));
    QPoint position = client.topLeft();
    if (owner != nullptr && owner->m_hWnd != nullptr && owner->m_hWnd->widget != nullptr)
        position = owner->m_hWnd->widget->mapToGlobal(position);
    widget->move(position);

    for (const DialogItemTemplate& item : templ->items) {
        const WindowKind kind = KindOf(item.kind);
        QRect rect = toPixels(item.x, item.y, item.cx, item.cy);
        HWND child = platform::CreateWindowRecord(kind, item.text, item.style | WS_CHILD, item.exStyle, rect, hWnd, item.id);
        if (child == nullptr)
            continue;
        child->font = hWnd->font;
        child->widget->setFont(font);
        if (kind == WindowKind::Static && (item.style & SS_TYPEMASK) == SS_ICON && item.iconId != 0)
            platform::Dispatch(child, STM_SETICON, reinterpret_cast<WPARAM>(LoadIcon(nullptr, MAKEINTRESOURCE(item.iconId))), 0);
        if (auto* combo = qobject_cast<QComboBox*>(child->widget.data())) {
            // The template's height is the height with the list dropped; closed, a combo box is
            // as high as its font needs.
            const int closed = combo->sizeHint().height();
            combo->resize(rect.width(), closed);
            const int itemHeight = std::max(1, QFontMetrics(font).height() + 2);
            combo->setMaxVisibleItems(std::max(1, (rect.height() - closed) / itemHeight));
        }
        if (item.kind == DialogItemKind::Button && (item.style & BS_TYPEMASK) == BS_DEFPUSHBUTTON)
            dialog->defaultId = item.id;
    }
    platform::BindLabels(hWnd);
    // The first item of the template lies on top of the later ones.
    for (auto it = hWnd->children.rbegin(); it != hWnd->children.rend(); ++it) {
        if (Live(*it) != nullptr && (*it)->widget != nullptr)
            (*it)->widget->raise();
    }
    return TRUE;
}

LRESULT CDialog::HandleInitDialog(WPARAM, LPARAM)
{
    const BOOL focusFirst = OnInitDialog();
    Window* window = Live(m_hWnd);
    if (focusFirst && window != nullptr) {
        for (HWND child : window->children) {
            if (IsTabStop(Live(child))) {
                child->widget->setFocus(Qt::TabFocusReason);
                break;
            }
        }
    }
    return focusFirst;
}

INT_PTR CDialog::DoModal()
{
    CWnd* owner = m_pParentWnd;
    if (owner == nullptr) {
        // Without a parent the dialog belongs to the application's main window, as on Windows.
        CWinThread* thread = AfxGetThread();
        if (thread != nullptr && thread->m_pMainWnd != this && thread->m_pMainWnd != nullptr &&
            Live(thread->m_pMainWnd->m_hWnd) != nullptr)
            owner = thread->m_pMainWnd;
    }
    if (owner != nullptr)
        owner = owner->GetTopLevelParent();
    m_nModalResult = -1;
    if (!BuildFromTemplate(owner))
        return -1;
    HWND hWnd = m_hWnd;
    StateOf(hWnd)->modal = true;
    hWnd->widget->setWindowModality(Qt::ApplicationModal);
    const bool disableOwner = owner != nullptr && owner->IsWindowEnabled();
    if (disableOwner)
        owner->EnableWindow(FALSE);

    SendMessage(WM_INITDIALOG, 0, 0);
    if (Live(hWnd) != nullptr && !StateOf(hWnd)->ended) {
        if (!hWnd->positioned)
            CenterWindow(owner);
        hWnd->widget->show();
        platform::ActivateNow(hWnd->widget);
#ifdef QUORVEL_TEST_SEAMS
        if (const auto& handler = platform::seams::ModalDialogHandler(); handler && Live(hWnd) != nullptr && !StateOf(hWnd)->ended)
            handler(*this);
#endif
        if (Live(hWnd) != nullptr && !StateOf(hWnd)->ended) {
            QEventLoop loop;
            m_pModalLoop = &loop;
            loop.exec(QEventLoop::DialogExec);
            m_pModalLoop = nullptr;
        }
    }
    const int result = m_nModalResult;
    DestroyWindow();
    if (disableOwner && owner != nullptr && Live(owner->m_hWnd) != nullptr) {
        owner->EnableWindow(TRUE);
        if (owner->m_hWnd->widget != nullptr)
            platform::ActivateNow(owner->m_hWnd->widget);
    }
    return result;
}

BOOL CDialog::Create(UINT nIDTemplate, CWnd* pParentWnd)
{
    m_nIDTemplate = nIDTemplate;
    m_pParentWnd = pParentWnd;
    if (!BuildFromTemplate(pParentWnd))
        return FALSE;
    HWND hWnd = m_hWnd;
    const bool visible = (hWnd->style & WS_VISIBLE) != 0;
    SendMessage(WM_INITDIALOG, 0, 0);
    if (Live(hWnd) == nullptr)
        return FALSE;
    if (visible) {
        if (!hWnd->positioned)
            CenterWindow(pParentWnd);
        hWnd->widget->show();
        platform::ActivateNow(hWnd->widget);
    }
    return TRUE;
}

BOOL CDialog::OnInitDialog()
{
    UpdateData(FALSE);
    return TRUE;
}

void CDialog::OnOK()
{
    if (!UpdateData(TRUE))
        return;
    EndDialog(IDOK);
}

void CDialog::OnCancel() { EndDialog(IDCANCEL); }

void CDialog::OnOKCommand() { OnOK(); }

void CDialog::OnCancelCommand() { OnCancel(); }

void CDialog::DoDataExchange(CDataExchange*) {}

void CDialog::EndDialog(int nResult)
{
    m_nModalResult = nResult;
    Window* window = Live(m_hWnd);
    DialogState* dialog = StateOf(window);
    if (dialog == nullptr)
        return;
    dialog->ended = true;
    dialog->result = nResult;
    if (window->widget != nullptr)
        window->widget->hide();
    if (m_pModalLoop != nullptr)
        static_cast<QEventLoop*>(m_pModalLoop)->quit();
}

BOOL CDialog::UpdateData(BOOL bSaveAndValidate)
{
    CDataExchange dx(this, bSaveAndValidate);
    DoDataExchange(&dx);
    return TRUE;
}

void CDialog::MoveFocus(bool forward) const
{
    Window* dialog = Live(m_hWnd);
    if (dialog == nullptr)
        return;
    std::vector<Window*> stops;
    for (HWND child : dialog->children) {
        if (IsTabStop(Live(child)))
            stops.push_back(child);
    }
    if (stops.empty())
        return;
    Window* current = ChildOfDialog(dialog, ::GetFocus());
    const auto it = std::find(stops.begin(), stops.end(), current);
    std::size_t index = 0;
    if (it == stops.end())
        index = forward ? 0 : stops.size() - 1;
    else
        index = forward ? (static_cast<std::size_t>(it - stops.begin()) + 1) % stops.size()
                        : (static_cast<std::size_t>(it - stops.begin()) + stops.size() - 1) % stops.size();
    stops[index]->widget->setFocus(forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
}

void CDialog::NextDlgCtrl() const { MoveFocus(true); }

void CDialog::PrevDlgCtrl() const { MoveFocus(false); }

void CDialog::GotoDlgCtrl(CWnd* pWndCtrl)
{
    if (pWndCtrl != nullptr && Live(pWndCtrl->m_hWnd) != nullptr && pWndCtrl->m_hWnd->widget != nullptr)
        pWndCtrl->m_hWnd->widget->setFocus(Qt::TabFocusReason);
}

BOOL CDialog::PreTranslateMessage(MSG* pMsg)
{
    Window* dialog = Live(m_hWnd);
    if (pMsg == nullptr || dialog == nullptr || pMsg->message != WM_KEYDOWN)
        return FALSE;
    Window* target = Live(pMsg->hwnd);
    const UINT vk = static_cast<UINT>(pMsg->wParam);
    if (vk != VK_TAB && vk != VK_RETURN && vk != VK_ESCAPE)
        return FALSE;
    const UINT code = target != nullptr && target != dialog
                          ? static_cast<UINT>(platform::Dispatch(target, WM_GETDLGCODE, vk, reinterpret_cast<LPARAM>(pMsg)))
                          : 0;
    if ((code & DLGC_WANTALLKEYS) != 0)
        return FALSE;
    switch (vk) {
    case VK_TAB:
        if ((code & DLGC_WANTTAB) != 0)
            return FALSE;
        MoveFocus(!platform::ShiftWithCurrentKey());
        return TRUE;
    case VK_RETURN: {
        const DialogState* state = StateOf(dialog);
        int id = state != nullptr ? state->defaultId : IDOK;
        if ((code & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON)) != 0 && target != nullptr)
            id = target->id;
        CWnd* button = GetDlgItem(id);
        if (button != nullptr && !button->IsWindowEnabled())
            return TRUE;
        SendMessage(WM_COMMAND, CommandWParam(id, BN_CLICKED), reinterpret_cast<LPARAM>(button != nullptr ? button->m_hWnd : nullptr));
        return TRUE;
    }
    case VK_ESCAPE: {
        CWnd* button = GetDlgItem(IDCANCEL);
        SendMessage(WM_COMMAND, CommandWParam(IDCANCEL, BN_CLICKED),
                    reinterpret_cast<LPARAM>(button != nullptr ? button->m_hWnd : nullptr));
        return TRUE;
    }
    default:
        return FALSE;
    }
}

LRESULT CDialog::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (DialogState* dialog = StateOf(m_hWnd)) {
        if (message == DM_GETDEFID)
            return static_cast<LRESULT>(static_cast<DWORD>(MAKELONG(static_cast<WORD>(dialog->defaultId), DC_HASDEFID)));
        if (message == DM_SETDEFID) {
            dialog->defaultId = static_cast<int>(wParam);
            return TRUE;
        }
    }
    return CWnd::DefWindowProc(message, wParam, lParam);
}

void CDialog::MapDialogRect(LPRECT rect) const
{
    const DialogState* dialog = StateOf(m_hWnd);
    if (rect == nullptr || dialog == nullptr)
        return;
    const int x = dialog->baseUnitX;
    const int y = dialog->baseUnitY;
    *rect = RECT{MulDiv(rect->left, x, 4), MulDiv(rect->top, y, 8), MulDiv(rect->right, x, 4), MulDiv(rect->bottom, y, 8)};
}

void DDX_Control(CDataExchange* pDX, int nIDC, CWnd& rControl)
{
    if (pDX == nullptr || pDX->m_pDlgWnd == nullptr || Live(rControl.m_hWnd) != nullptr)
        return;
    CWnd* item = pDX->m_pDlgWnd->GetDlgItem(nIDC);
    if (item != nullptr)
        rControl.SubclassWindow(item->m_hWnd);
}

// What assistive technology learns about the layer's windows. Standard controls are the
// toolkit's own widgets and describe themselves; two things are added here, once for every
// dialog and every self-drawn window:
// - a static text label names the edit or combo box that follows it on its row (the label-for
//   relation a screen reader reads out when the field takes the focus);
//   a field whose label is the same as another field's (two "% MwSt:") is named after its label
//   and the caption of the group box around it;
// - a self-drawn window is described by what a sighted user sees of it: the text it drew in its
//   last paint is its name, else the text of the tooltip over it; a window over which the hand
//   cursor shows (its own, or its parent's when it leaves the mouse to its parent) is a link, a
//   self-drawn static a picture; its tooltip is its description, and its one action is the
//   click. A link that answers LM_GETITEM with LIS_VISITED was followed;
// - an icon static is named after the window whose icon it shows;
// - a hidden window is no part of the tree: what the user cannot see cannot be found or
//   activated either.
#include "GdiRecords.h"
#include "TextConversion.h"
#include "WindowClasses.h"

#include "CWnd.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>

namespace platform {

namespace {

bool IsSelfDrawnChild(const Window* window)
{
    return window != nullptr && (window->selfDrawn || window->kind == WindowKind::Host) && window->widget != nullptr &&
           !window->widget->isWindow();
}

// The text of the tooltip tool that covers the window: one of its own, or one of its parent's
// whose rectangle holds the window's centre.
std::string ToolTipTextOver(Window* window)
{
    const auto textOfTools = [](Window* owner, Window* target, std::optional<QPoint> centre) -> std::string {
        for (HWND tip : std::vector<HWND>(owner->owned)) {
            if (Live(tip) == nullptr || tip->kind != WindowKind::ToolTip)
                continue;
            const auto* text = reinterpret_cast<const std::string*>(Dispatch(
                tip, kToolTipTextOver, reinterpret_cast<WPARAM>(target), centre ? reinterpret_cast<LPARAM>(&*centre) : 0));
            if (text != nullptr)
                return *text;
        }
        return {};
    };
    std::string text = textOfTools(window, window, std::nullopt);
    Window* parent = Live(window->parent);
    if (text.empty() && parent != nullptr && window->widget != nullptr)
        text = textOfTools(parent, parent, window->widget->geometry().center() - ClientOrigin(parent));
    return text;
}

// What the window draws: its last paint's text, painting it once off-screen when it has not
// been painted yet.
std::string ShownText(Window* window)
{
    if (!window->painted && window->widget != nullptr && !window->widget->size().isEmpty()) {
        QPixmap scratch(window->widget->size());
        window->widget->render(&scratch);
    }
    return Live(window) != nullptr ? window->shownText : std::string();
}

// The child widgets a user can see, in the order the toolkit lists them.
QList<QWidget*> ShownChildren(const QWidget* widget)
{
    QList<QWidget*> shown;
    for (QObject* child : widget->children()) {
        auto* childWidget = qobject_cast<QWidget*>(child);
        if (childWidget != nullptr && !childWidget->isWindow() && !childWidget->isHidden() && !IsWindowEdge(childWidget))
            shown.append(childWidget);
    }
    return shown;
}

// Whether a self-drawn link answers that it was followed.
bool LinkVisited(Window* window)
{
    LITEM item{LIF_ITEMINDEX | LIF_STATE, 0, 0, LIS_VISITED};
    return Dispatch(window, LM_GETITEM, 0, reinterpret_cast<LPARAM>(&item)) != FALSE && (item.state & LIS_VISITED) != 0;
}

class SelfDrawnAccessible : public QAccessibleWidget {
public:
    explicit SelfDrawnAccessible(QWidget* widget) : QAccessibleWidget(widget, QAccessible::Client) {}

    int childCount() const override { return static_cast<int>(ShownChildren(widget()).size()); }

    QAccessibleInterface* child(int index) const override
    {
        const QList<QWidget*> shown = ShownChildren(widget());
        return index >= 0 && index < shown.size() ? QAccessible::queryAccessibleInterface(shown.at(index)) : nullptr;
    }

    int indexOfChild(const QAccessibleInterface* child) const override
    {
        if (child == nullptr || child->object() == nullptr || !child->object()->isWidgetType())
            return -1;
        return static_cast<int>(ShownChildren(widget()).indexOf(static_cast<QWidget*>(child->object())));
    }

    QAccessible::Role role() const override
    {
        Window* window = SelfDrawn();
        if (window == nullptr) {
            if (IsCaption(widget()))
                return QAccessible::TitleBar;
            const Window* record = FromWidget(widget());
            return record != nullptr && record->kind == WindowKind::Dialog ? QAccessible::Dialog : QAccessibleWidget::role();
        }
        if (ShowsHandCursor(window))
            return QAccessible::Link;
        if (window->kind == WindowKind::Static)
            return QAccessible::Graphic;
        if (window->kind == WindowKind::Button)
            return QAccessible::Button;
        return QAccessible::Client;
    }

    QAccessible::State state() const override
    {
        QAccessible::State st = QAccessibleWidget::state();
        if (role() == QAccessible::Link) {
            st.linked = true;
            st.traversed = LinkVisited(SelfDrawn());
        }
        return st;
    }

    QString text(QAccessible::Text t) const override
    {
        Window* window = SelfDrawn();
        if (window == nullptr || !widget()->accessibleName().isEmpty())
            return QAccessibleWidget::text(t);
        switch (t) {
        case QAccessible::Name: {
            const std::string shown = ShownText(window);
            return ToQString(!shown.empty() ? shown : ToolTipTextOver(window));
        }
        case QAccessible::Description: {
            const std::string tip = ToolTipTextOver(window);
            return tip != ShownText(window) ? ToQString(tip) : QString();
        }
        default:
            return QAccessibleWidget::text(t);
        }
    }

    QStringList actionNames() const override
    {
        Window* window = SelfDrawn();
        if (window == nullptr)
            return QAccessibleWidget::actionNames();
        return widget()->isEnabled() ? QStringList{pressAction()} : QStringList{};
    }

    void doAction(const QString& actionName) override
    {
        Window* window = SelfDrawn();
        if (window == nullptr) {
            QAccessibleWidget::doAction(actionName);
            return;
        }
        // The owner of a modal dialog keeps its look but takes no input, by any way.
        const Window* top = FromWidget(widget()->window());
        const bool inert = top != nullptr && (top->style & WS_DISABLED) != 0;
        if (actionName == pressAction() && widget()->isEnabled() && widget()->isVisible() && !inert)
            ClickWindow(window);
    }

private:
    Window* SelfDrawn() const
    {
        Window* window = FromWidget(widget());
        return IsSelfDrawnChild(window) ? window : nullptr;
    }

    static bool ShowsHandCursor(Window* window)
    {
        const auto isHand = [](HCURSOR cursor) {
            const Icon* icon = LookUpIcon(cursor);
            return icon != nullptr && icon->cursor == Qt::PointingHandCursor;
        };
        if (isHand(ProbeCursor(window)))
            return true;
        return window->widget->testAttribute(Qt::WA_TransparentForMouseEvents) && isHand(ProbeCursorFromParent(window));
    }
};

// An icon static: a picture named after the window whose icon it shows (the program icon in a
// dialog is named after the program's window).
class IconStaticAccessible : public QAccessibleWidget {
public:
    explicit IconStaticAccessible(QWidget* widget) : QAccessibleWidget(widget, QAccessible::Graphic) {}

    QString text(QAccessible::Text t) const override
    {
        if (t != QAccessible::Name || !widget()->accessibleName().isEmpty())
            return QAccessibleWidget::text(t);
        Window* window = FromWidget(widget());
        const auto icon = window != nullptr ? reinterpret_cast<HICON>(Dispatch(window, STM_GETICON, 0, 0)) : nullptr;
        if (icon == nullptr)
            return {};
        for (QWidget* top : QApplication::topLevelWidgets()) {
            const Window* owner = FromWidget(top);
            if (owner != nullptr && (owner->bigIcon == icon || owner->smallIcon == icon))
                return top->windowTitle();
        }
        return {};
    }
};

bool IsIconStatic(const QObject* object)
{
    const Window* window = FromWidget(object);
    return window != nullptr && window->kind == WindowKind::Static && !window->selfDrawn &&
           (window->style & SS_TYPEMASK) == SS_ICON;
}

QAccessibleInterface* AccessibleFactory(const QString& className, QObject* object)
{
    // The layer's self-drawn windows and dialogs are plain widgets; the interface decides per
    // query what the widget is now, since a control may be replaced by a self-drawn one.
    if (object == nullptr || !object->isWidgetType())
        return nullptr;
    if (className == QLatin1String("QLabel") && IsIconStatic(object))
        return new IconStaticAccessible(static_cast<QWidget*>(object));
    if (className != QLatin1String("QWidget"))
        return nullptr;
    return new SelfDrawnAccessible(static_cast<QWidget*>(object));
}

bool IsTextLabel(const Window* window)
{
    if (window == nullptr || window->kind != WindowKind::Static || (window->style & WS_VISIBLE) == 0)
        return false;
    const DWORD type = window->style & SS_TYPEMASK;
    return type == SS_LEFT || type == SS_CENTER || type == SS_RIGHT || type == SS_LEFTNOWORDWRAP || type == SS_SIMPLE;
}

QString WithoutColon(const QString& text)
{
    QString trimmed = text.trimmed();
    if (trimmed.endsWith(QLatin1Char(':')))
        trimmed.chop(1);
    return trimmed;
}

// The caption of the smallest group box of the dialog that holds the field.
QString GroupCaptionAround(Window* dialog, const Window* field)
{
    const QRect area = field->widget->geometry();
    const QGroupBox* best = nullptr;
    for (HWND child : dialog->children) {
        const Window* window = Live(child);
        auto* box = window != nullptr ? qobject_cast<const QGroupBox*>(window->widget.data()) : nullptr;
        if (box == nullptr || box->isHidden() || !box->geometry().contains(area))
            continue;
        if (best == nullptr || box->geometry().width() * box->geometry().height() <
                                   best->geometry().width() * best->geometry().height())
            best = box;
    }
    return best != nullptr ? WithoutColon(best->title()) : QString();
}

bool TakesALabel(const Window* window)
{
    return window != nullptr && !window->selfDrawn && (window->style & WS_VISIBLE) != 0 &&
           (window->kind == WindowKind::Edit || window->kind == WindowKind::ComboBox);
}

} // namespace

void InstallAccessibility()
{
    static bool installed = false;
    if (installed)
        return;
    installed = true;
    QAccessible::installFactory(AccessibleFactory);
}

void NoteLinkStateShown(Window* window)
{
    if (!QAccessible::isActive() || !IsSelfDrawnChild(window))
        return;
    const bool visited = LinkVisited(window);
    if (Live(window) == nullptr || visited == window->reportedVisited)
        return;
    window->reportedVisited = visited;
    QAccessible::State changed;
    changed.traversed = true;
    QAccessibleStateChangeEvent event(window->widget, changed);
    QAccessible::updateAccessibility(&event);
}

void BindLabels(Window* dialog)
{
    if (dialog == nullptr)
        return;
    std::vector<Window*> fields;
    std::vector<Window*> labels;
    for (HWND child : dialog->children) {
        Window* window = Live(child);
        if (window == nullptr || window->widget == nullptr)
            continue;
        if (TakesALabel(window))
            fields.push_back(window);
        else if (IsTextLabel(window))
            labels.push_back(window);
    }
    // A label belongs to the nearest field to its right whose height spans the label's middle;
    // a field takes the nearest such label.
    std::map<Window*, std::pair<int, QLabel*>> nearest;
    for (Window* label : labels) {
        const QRect l = label->widget->geometry();
        Window* best = nullptr;
        int bestGap = 0;
        for (Window* field : fields) {
            const QRect f = field->widget->geometry();
            const int gap = f.left() - l.right();
            if (f.left() < l.center().x() || l.center().y() < f.top() || l.center().y() > f.bottom())
                continue;
            if (best == nullptr || gap < bestGap) {
                best = field;
                bestGap = gap;
            }
        }
        if (best == nullptr)
            continue;
        auto it = nearest.find(best);
        if (it == nearest.end() || bestGap < it->second.first)
            nearest[best] = {bestGap, qobject_cast<QLabel*>(label->widget.data())};
    }
    std::map<QString, int> uses;
    for (const auto& [field, entry] : nearest) {
        if (entry.second != nullptr) {
            entry.second->setBuddy(field->widget);
            ++uses[entry.second->text()];
        }
    }
    // Two fields with the same label ("% MwSt:" in two groups) are told apart by the caption of
    // the group box around each.
    for (const auto& [field, entry] : nearest) {
        if (entry.second == nullptr || uses[entry.second->text()] < 2)
            continue;
        const QString group = GroupCaptionAround(dialog, field);
        if (!group.isEmpty())
            field->widget->setAccessibleName(WithoutColon(entry.second->text()) + QStringLiteral(" (") + group +
                                             QLatin1Char(')'));
    }
}

} // namespace platform

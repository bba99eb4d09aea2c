#pragma once
// The operations only the desktop window offers: native file dialogs, the
// message box, the URL opener and printing to a PDF file. They run on the
// GTK main thread and answer through `respond`, possibly later (a dialog
// answers when the user closes it).
#include <functional>
#include <string>
#include <string_view>

typedef struct _GtkWindow GtkWindow;
typedef struct _WebKitWebView WebKitWebView;
typedef struct _WebKitPrintOperation WebKitPrintOperation;

namespace tallyvane {

// Receives one bridge response text ({"ok": …}).
using Respond = std::function<void(std::string response)>;

struct DesktopSurface {
    GtkWindow* window;
    WebKitWebView* view;
};

// True for dialogOpen, dialogSave, dialogMessage, openUrl and printToPdf.
bool isDesktopOperation(std::string_view op);

// Runs one of those operations for a whole bridge request text.
void runDesktopOperation(const DesktopSurface& surface, const std::string& op, const std::string& request,
                         Respond respond);

// Sets the print's paper, orientation and margins from the page rule the
// page reported (the JSON text of `pageRuleScript`); leaves the print's own
// setup when the rule names no usable size.
void applyPageRule(WebKitPrintOperation* operation, const std::string& ruleJson);

}  // namespace tallyvane

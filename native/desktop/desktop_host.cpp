// The desktop host: one GTK window "main" with a WebKitGTK view showing the
// embedded interface from the custom scheme tallyvane://app/. The page
// reaches the core through the script-message handler "tallyvane", whose
// reply resolves the page's Promise with the response text.
#include "desktop_host.h"

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <cstdlib>
#include <iostream>
#include <string>

#include "api/bridge.h"
#include "api/dispatcher.h"
#include "content_policy.h"
#include "desktop/desktop_services.h"
#include "desktop/page_rule.h"
#include "desktop/url_policy.h"
#include "embedded_files.h"
#include "storage/connection.h"

namespace tallyvane {
namespace {

constexpr const char* scheme = "tallyvane";
constexpr const char* entryPage = "tallyvane://app/index.html";
constexpr const char* messageHandler = "tallyvane";
constexpr const char* applicationId = "com.tallyvane.app";
constexpr int initialWidth = 1280, initialHeight = 820;
constexpr int minimumWidth = 1024, minimumHeight = 640;

struct DesktopHost {
    explicit DesktopHost(const Options& o) : options(o) {}
    Options options;
    // Declared before the dispatcher: its workers finish their jobs and
    // join before the bridge they use goes away.
    Bridge bridge{"desktop", defaultDatabasePath()};
    Dispatcher dispatcher{bridge};
    GtkWidget* window = nullptr;
    WebKitWebView* view = nullptr;
    std::string pageRule = "null";  // reported by the page as it calls print()
    int status = 0;
};

// ---- serving the embedded files ------------------------------------------

void serveEmbeddedFile(WebKitURISchemeRequest* request, gpointer) {
    std::string path = webkit_uri_scheme_request_get_path(request);
    if (path.empty() || path == "/") path = "/index.html";
    const EmbeddedFile* file = findEmbeddedFile(path);
    if (!file) {
        GError* error = g_error_new(G_IO_ERROR, G_IO_ERROR_NOT_FOUND, "Not found: %s", path.c_str());
        webkit_uri_scheme_request_finish_error(request, error);
        g_error_free(error);
        return;
    }
    auto* content = new std::string(decompress(*file));
    GBytes* bytes = g_bytes_new_with_free_func(content->data(), content->size(),
                                               [](gpointer data) { delete static_cast<std::string*>(data); }, content);
    GInputStream* stream = g_memory_input_stream_new_from_bytes(bytes);
    WebKitURISchemeResponse* response = webkit_uri_scheme_response_new(stream, static_cast<gint64>(g_bytes_get_size(bytes)));
    webkit_uri_scheme_response_set_content_type(response, std::string(contentType(path)).c_str());
    webkit_uri_scheme_response_set_status(response, 200, nullptr);
    SoupMessageHeaders* headers = soup_message_headers_new(SOUP_MESSAGE_HEADERS_RESPONSE);
    soup_message_headers_append(headers, "Content-Security-Policy", contentSecurityPolicy);
    webkit_uri_scheme_response_set_http_headers(response, headers);  // takes them
    webkit_uri_scheme_request_finish_with_response(request, response);
    g_object_unref(response);
    g_object_unref(stream);
    g_bytes_unref(bytes);
}

// ---- the message bridge ----------------------------------------------------

// One reply on its way back to the page; delivered on the main loop.
struct PendingReply {
    WebKitScriptMessageReply* reply;
    JSCContext* context;
    std::string response;
};

void deliver(PendingReply* pending) {
    JSCValue* value = jsc_value_new_string(pending->context, pending->response.c_str());
    webkit_script_message_reply_return_value(pending->reply, value);
    g_object_unref(value);
    webkit_script_message_reply_unref(pending->reply);
    g_object_unref(pending->context);
    delete pending;
}

gboolean deliverOnIdle(gpointer data) {
    deliver(static_cast<PendingReply*>(data));
    return G_SOURCE_REMOVE;
}

gboolean onScriptMessage(WebKitUserContentManager*, JSCValue* value, WebKitScriptMessageReply* reply, gpointer data) {
    auto* host = static_cast<DesktopHost*>(data);
    auto* pending = new PendingReply{webkit_script_message_reply_ref(reply),
                                     JSC_CONTEXT(g_object_ref(jsc_value_get_context(value))), {}};
    if (!jsc_value_is_string(value)) {
        pending->response = Bridge::failure("The request must be sent as a JSON text");
        deliver(pending);
        return TRUE;
    }
    gchar* text = jsc_value_to_string(value);
    std::string request = text;
    g_free(text);
    const std::string op = Bridge::operationName(request);
    if (isDesktopOperation(op)) {
        const DesktopSurface surface{GTK_WINDOW(host->window), host->view};
        runDesktopOperation(surface, op, request, [pending](std::string response) {
            pending->response = std::move(response);
            deliver(pending);
        });
        return TRUE;
    }
    host->dispatcher.post(std::move(request), [pending](std::string response) {
        pending->response = std::move(response);
        g_idle_add(deliverOnIdle, pending);
    });
    return TRUE;
}

// ---- printing ----------------------------------------------------------------

// window.print() fires beforeprint, hands the page rule in force to the
// host and, once the host has it, prints: the print dialog then opens on the
// paper the page asks for. (A message posted just before print() may arrive
// after the print request, which overtakes it.) WebKitGTK fires no
// beforeprint or afterprint around its dialog, so the shim fires them
// itself, exactly once each, and keeps any of the engine's own from
// doubling them.
std::string printShim() {
    return std::string("(() => {\n  const pageRule = () => ") + pageRuleScript + R"JS(;
  const print = window.print.bind(window);
  const ownEvent = (event) => { if (event.isTrusted) event.stopImmediatePropagation(); };
  window.addEventListener('beforeprint', ownEvent, true);
  window.addEventListener('afterprint', ownEvent, true);
  window.print = function () {
    window.dispatchEvent(new Event('beforeprint'));
    const rule = pageRule() ?? 'null';
    window.webkit.messageHandlers.tallyvanePrint.postMessage(rule).catch(() => undefined).then(() => {
      try {
        print();
      } finally {
        window.dispatchEvent(new Event('afterprint'));
      }
    });
  };
})();)JS";
}

// WebKitGTK lays a printed page out 1.25 times as wide as the paper is in
// points, so a CSS px prints as 0.8 pt where CSS means 0.75 pt: documents came
// out 6.7 % too large and a receipt no longer fitted the page measured for it.
// A print-only zoom restores true sizes. (The print settings' scale would
// narrow the layout but not the height WebKit breaks lines at.) The page
// reads the zoom from --print-zoom to measure its printed pages at it: lines
// round to other heights under it than on screen.
constexpr const char* printScaleStyle = ":root { --print-zoom: 0.9375; } @media print { html { zoom: 0.9375; } }";

gboolean onPrintRule(WebKitUserContentManager*, JSCValue* value, WebKitScriptMessageReply*, gpointer data) {
    auto* host = static_cast<DesktopHost*>(data);
    gchar* text = jsc_value_to_string(value);
    host->pageRule = text ? text : "null";
    g_free(text);
    return FALSE;  // the automatic empty reply
}

gboolean onPrint(WebKitWebView*, WebKitPrintOperation* operation, gpointer data) {
    auto* host = static_cast<DesktopHost*>(data);
    applyPageRule(operation, host->pageRule);
    host->pageRule = "null";
    return FALSE;  // WebKit's own handler opens the print dialog
}

// ---- navigation --------------------------------------------------------------

// The view shows our own pages only. A link to a web, mail or telephone
// address goes to the system's handler; anything else is ignored.
gboolean onDecidePolicy(WebKitWebView*, WebKitPolicyDecision* decision, WebKitPolicyDecisionType type, gpointer) {
    if (type != WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION && type != WEBKIT_POLICY_DECISION_TYPE_NEW_WINDOW_ACTION)
        return FALSE;
    WebKitNavigationAction* action =
        webkit_navigation_policy_decision_get_navigation_action(WEBKIT_NAVIGATION_POLICY_DECISION(decision));
    const char* uri = webkit_uri_request_get_uri(webkit_navigation_action_get_request(action));
    const std::string target = uri ? uri : "";
    if (type == WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION &&
        (target.starts_with(std::string(scheme) + "://app/") || target == "about:blank"))
        return FALSE;
    webkit_policy_decision_ignore(decision);
    if (webkit_navigation_action_is_user_gesture(action) && !urlRefusal(target))
        g_app_info_launch_default_for_uri_async(target.c_str(), nullptr, nullptr, nullptr, nullptr);
    return TRUE;
}

void onWebProcessTerminated(WebKitWebView*, WebKitWebProcessTerminationReason reason, gpointer data) {
    auto* host = static_cast<DesktopHost*>(data);
    if (reason == WEBKIT_WEB_PROCESS_TERMINATED_BY_API) return;
    std::cerr << "error while running Tallyvane: the web view's process "
              << (reason == WEBKIT_WEB_PROCESS_EXCEEDED_MEMORY_LIMIT ? "ran out of memory" : "crashed") << "\n";
    host->status = 1;
    // Only leave the loop here: destroying the view inside WebKit's own
    // notification can crash it.
    gtk_main_quit();
}

// ---- automation (WebKitWebDriver) ------------------------------------------

WebKitWebView* onAutomationCreateView(WebKitAutomationSession*, gpointer data) {
    return static_cast<DesktopHost*>(data)->view;
}

void onAutomationStarted(WebKitWebContext*, WebKitAutomationSession* session, gpointer data) {
    WebKitApplicationInfo* info = webkit_application_info_new();
    webkit_application_info_set_name(info, "Tallyvane");
    webkit_application_info_set_version(info, 0, 1, 0);
    webkit_automation_session_set_application_info(session, info);
    webkit_application_info_unref(info);
    g_signal_connect(session, "create-web-view", G_CALLBACK(onAutomationCreateView), data);
}

// ---- the window ----------------------------------------------------------------

void setWindowIcon(GtkWindow* window) {
    for (const auto& file : embeddedFiles()) {
        if (!file.path.starts_with("/assets/icon-") || !file.path.ends_with(".png")) continue;
        const std::string png = decompress(file);
        GdkPixbufLoader* loader = gdk_pixbuf_loader_new();
        if (gdk_pixbuf_loader_write(loader, reinterpret_cast<const guchar*>(png.data()), png.size(), nullptr) &&
            gdk_pixbuf_loader_close(loader, nullptr))
            gtk_window_set_icon(window, gdk_pixbuf_loader_get_pixbuf(loader));
        g_object_unref(loader);
        return;
    }
}

WebKitWebContext* createContext(const DesktopHost& host) {
    // Local storage and caches live under the application's own name.
    const std::string data = std::string(g_get_user_data_dir()) + "/" + applicationId;
    const std::string cache = std::string(g_get_user_cache_dir()) + "/" + applicationId;
    WebKitWebsiteDataManager* manager = webkit_website_data_manager_new(
        "base-data-directory", data.c_str(), "base-cache-directory", cache.c_str(), nullptr);
    WebKitWebContext* context = webkit_web_context_new_with_website_data_manager(manager);
    g_object_unref(manager);
    webkit_web_context_set_cache_model(context, WEBKIT_CACHE_MODEL_DOCUMENT_VIEWER);
    webkit_web_context_register_uri_scheme(context, scheme, serveEmbeddedFile, nullptr, nullptr);
    WebKitSecurityManager* security = webkit_web_context_get_security_manager(context);
    webkit_security_manager_register_uri_scheme_as_secure(security, scheme);
    webkit_security_manager_register_uri_scheme_as_cors_enabled(security, scheme);
    if (host.options.automation) webkit_web_context_set_automation_allowed(context, TRUE);
    return context;
}

void buildWindow(DesktopHost& host) {
    WebKitWebContext* context = createContext(host);
    if (host.options.automation)
        g_signal_connect(context, "automation-started", G_CALLBACK(onAutomationStarted), &host);

    WebKitUserContentManager* content = webkit_user_content_manager_new();
    g_signal_connect(content, "script-message-with-reply-received::tallyvane", G_CALLBACK(onScriptMessage), &host);
    webkit_user_content_manager_register_script_message_handler_with_reply(content, messageHandler, nullptr);
    g_signal_connect(content, "script-message-with-reply-received::tallyvanePrint", G_CALLBACK(onPrintRule), &host);
    webkit_user_content_manager_register_script_message_handler_with_reply(content, "tallyvanePrint", nullptr);
    WebKitUserScript* shim = webkit_user_script_new(printShim().c_str(), WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
                                                    WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, nullptr, nullptr);
    webkit_user_content_manager_add_script(content, shim);
    webkit_user_script_unref(shim);
    WebKitUserStyleSheet* printScale = webkit_user_style_sheet_new(
        printScaleStyle, WEBKIT_USER_CONTENT_INJECT_TOP_FRAME, WEBKIT_USER_STYLE_LEVEL_USER, nullptr, nullptr);
    webkit_user_content_manager_add_style_sheet(content, printScale);
    webkit_user_style_sheet_unref(printScale);

    WebKitSettings* settings = webkit_settings_new_with_settings(
        "enable-developer-extras", FALSE, "enable-back-forward-navigation-gestures", FALSE,
        "javascript-can-open-windows-automatically", FALSE, nullptr);
    // Forms, tables and printed pages need no GPU layers. Composited layers
    // cost the web process some 50 MB of backing stores for this interface
    // (measured), and software drawing also spares users the blank windows
    // some GL drivers give WebKitGTK.
    webkit_settings_set_hardware_acceleration_policy(settings, WEBKIT_HARDWARE_ACCELERATION_POLICY_NEVER);

    host.view = WEBKIT_WEB_VIEW(g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", context, "user-content-manager", content,
                                             "settings", settings, "is-controlled-by-automation",
                                             host.options.automation ? TRUE : FALSE, nullptr));
    g_object_unref(settings);
    g_object_unref(content);
    g_object_unref(context);
    g_signal_connect(host.view, "decide-policy", G_CALLBACK(onDecidePolicy), &host);
    g_signal_connect(host.view, "print", G_CALLBACK(onPrint), &host);
    g_signal_connect(host.view, "web-process-terminated", G_CALLBACK(onWebProcessTerminated), &host);

    host.window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    GtkWindow* window = GTK_WINDOW(host.window);
    gtk_window_set_title(window, "Tallyvane");
    gtk_window_set_role(window, "main");
    gtk_window_set_default_size(window, initialWidth, initialHeight);
    GdkGeometry hints{};
    hints.min_width = minimumWidth;
    hints.min_height = minimumHeight;
    gtk_window_set_geometry_hints(window, nullptr, &hints, GDK_HINT_MIN_SIZE);
    setWindowIcon(window);
    gtk_container_add(GTK_CONTAINER(window), GTK_WIDGET(host.view));
    g_signal_connect(window, "destroy", G_CALLBACK(gtk_main_quit), nullptr);

    webkit_web_view_load_uri(host.view, entryPage);
    gtk_widget_show_all(host.window);
    gtk_widget_grab_focus(GTK_WIDGET(host.view));
}

}  // namespace

bool desktopAvailable() {
    const char* x11 = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    return (x11 && *x11) || (wayland && *wayland);
}

int runDesktopHost(int argc, char** argv, const Options& options) {
    g_set_prgname(applicationId);
    g_set_application_name("Tallyvane");
    if (!gtk_init_check(&argc, &argv)) {
        const char* display = std::getenv("DISPLAY");
        std::cerr << "error while running Tallyvane: cannot open the display"
                  << (display && *display ? std::string(" ") + display : std::string()) << "\n";
        return 1;
    }
    DesktopHost host(options);
    host.dispatcher.openDatabase();  // while WebKit starts its processes
    buildWindow(host);
    gtk_main();
    return host.status;
}

}  // namespace tallyvane

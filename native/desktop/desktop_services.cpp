/*
 * Runs the desktop-only bridge operations through GTK and WebKit: the open and save choosers, the
 * message box, launching a URL, and printing the page to a PDF file. runDesktopOperation reads the
 * request's arguments, picks the operation, and turns any exception thrown before an operation
 * takes `respond` into a failure reply. Each operation then moves `respond` into a heap-allocated
 * call record and passes it as the signal or callback data. The handler adopts that record into a
 * unique_ptr, so it is freed once the reply is sent. Printing is a chain: pageRuleScript runs in
 * the view, its page rule sets the paper, GTK's file printer writes a draft PDF into a temporary
 * folder, and the draft is then copied to the chosen path.
 */
#include "desktop/desktop_services.h"

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <nlohmann/json.hpp>

#include <array>
#include <filesystem>
#include <memory>
#include <vector>

#include "api/args.h"
#include "api/bridge.h"
#include "desktop/page_rule.h"
#include "desktop/url_policy.h"
#include "error.h"
#include "exchange/file_commands.h"
#include "json_parse.h"

namespace tallyvane {
namespace {

// A success whose value is JSON null: the answer for a cancelled dialog and for operations that
// return nothing.
std::string nullResult() { return Bridge::success("null"); }
// Json(text).dump() quotes and escapes the text, so a path containing a quote or backslash is
// still a valid JSON string.
std::string textResult(const std::string& text) { return Bridge::success(Json(text).dump()); }

struct Filter {
    std::string name;
    std::vector<std::string> extensions;
};

// An absent "filters" gives an empty list, and the chooser then adds no filter. Each entry must be
// an object; its name defaults to empty and its extensions must all be texts. Errors name the
// entry, for example "filters[1].extensions".
std::vector<Filter> readFilters(const Args& args) {
    std::vector<Filter> filters;
    if (!args.has("filters")) return filters;
    const Json& list = args.array("filters");
    for (std::size_t i = 0; i < list.size(); ++i) {
        const std::string where = "filters[" + std::to_string(i) + "]";
        if (!list[i].is_object()) badArgument(where, "an object {name, extensions}");
        const Args filter(list[i]);
        Filter f;
        f.name = filter.has("name") ? filter.text("name") : std::string();
        const Json& extensions = filter.array("extensions");
        for (const Json& e : extensions) {
            if (!e.is_string()) badArgument(where + ".extensions", "a list of texts");
            f.extensions.push_back(e.get<std::string>());
        }
        filters.push_back(std::move(f));
    }
    return filters;
}

// GTK 3 patterns are case-sensitive: "xlsx" becomes "*.[xX][lL][sS][xX]".
std::string caseInsensitivePattern(const std::string& extension) {
    // A bare "*" stays "*" and so also matches names with no extension, which "*.*" would not.
    if (extension == "*") return "*";
    std::string pattern = "*.";
    for (const char c : extension) {
        const auto u = static_cast<unsigned char>(c);
        if (std::isalpha(u)) {
            pattern += '[';
            pattern += static_cast<char>(std::tolower(u));
            pattern += static_cast<char>(std::toupper(u));
            pattern += ']';
        } else if (c == '*' || c == '?' || c == '[' || c == ']' || c == '\\') {
            // Glob characters are escaped so they match only themselves.
            pattern += '\\';
            pattern += c;
        } else {
            // Digits and other characters pass unchanged, so "mp3" becomes "*.[mM][pP]3".
            pattern += c;
        }
    }
    return pattern;
}

// Adds one GtkFileFilter per entry, in the order given, with one pattern per extension.
void addFilters(GtkFileChooser* chooser, const std::vector<Filter>& filters) {
    for (const auto& f : filters) {
        GtkFileFilter* filter = gtk_file_filter_new();
        gtk_file_filter_set_name(filter, f.name.c_str());
        for (const auto& e : f.extensions) gtk_file_filter_add_pattern(filter, caseInsensitivePattern(e).c_str());
        gtk_file_chooser_add_filter(chooser, filter);  // takes the floating reference
    }
}

// Takes ownership of a GLib-allocated name, frees it, and returns "" for null.
std::string takeFilename(char* filename) {
    std::string path = filename ? filename : "";
    g_free(filename);
    return path;
}

// Owns the pending reply between showing a chooser and its response; `multiple` decides between a
// list reply and a single-path reply.
struct ChooserCall {
    Respond respond;
    bool multiple;
};

// The reply stays null unless the user accepted, so cancelling or closing the chooser answers
// null.
void onChooserResponse(GtkNativeDialog* dialog, gint response, gpointer data) {
    std::unique_ptr<ChooserCall> call(static_cast<ChooserCall*>(data));
    GtkFileChooser* chooser = GTK_FILE_CHOOSER(dialog);
    std::string reply = nullResult();
    if (response == GTK_RESPONSE_ACCEPT) {
        if (call->multiple) {
            Json paths = Json::array();
            // The list and each of its strings are newly allocated, and g_slist_free_full releases
            // both. The reply is an array of paths in GTK's order.
            GSList* names = gtk_file_chooser_get_filenames(chooser);
            for (GSList* n = names; n; n = n->next) paths.push_back(static_cast<const char*>(n->data));
            g_slist_free_full(names, g_free);
            reply = Bridge::success(paths.dump());
        } else {
            const std::string path = takeFilename(gtk_file_chooser_get_filename(chooser));
            // With no filename the reply stays null.
            if (!path.empty()) reply = textResult(path);
        }
    }
    // Drops the reference taken by gtk_file_chooser_native_new, so the dialog is freed after its
    // one response.
    g_object_unref(dialog);
    call->respond(reply);
}

// Every argument is read, and refuseUnread is called, before `respond` is moved. An argument error
// therefore still reaches runDesktopOperation's handler.
void dialogOpen(const DesktopSurface& surface, const Args& args, Respond& respond) {
    // "multiple" and "directory" are false when absent.
    const bool multiple = args.has("multiple") && args.boolean("multiple");
    const bool directory = args.has("directory") && args.boolean("directory");
    const auto title = args.optionalText("title");
    const auto defaultPath = args.optionalText("defaultPath");
    const auto filters = readFilters(args);
    args.refuseUnread();
    GtkFileChooserNative* dialog = gtk_file_chooser_native_new(
        title ? title->c_str() : nullptr, surface.window,
        directory ? GTK_FILE_CHOOSER_ACTION_SELECT_FOLDER : GTK_FILE_CHOOSER_ACTION_OPEN, nullptr, nullptr);
    GtkFileChooser* chooser = GTK_FILE_CHOOSER(dialog);
    gtk_file_chooser_set_select_multiple(chooser, multiple);
    // Restricting the chooser to local files keeps every returned name a filesystem path.
    gtk_file_chooser_set_local_only(chooser, TRUE);
    addFilters(chooser, filters);
    // A folder opens the chooser there; a file opens its folder with it selected.
    if (defaultPath && g_file_test(defaultPath->c_str(), G_FILE_TEST_IS_DIR))
        gtk_file_chooser_set_current_folder(chooser, defaultPath->c_str());
    else if (defaultPath && g_file_test(defaultPath->c_str(), G_FILE_TEST_EXISTS))
        gtk_file_chooser_select_filename(chooser, defaultPath->c_str());
    gtk_native_dialog_set_modal(GTK_NATIVE_DIALOG(dialog), TRUE);
    // From here the response handler owns the reply. gtk_native_dialog_show does not block, so
    // this function returns before the user answers.
    auto* call = new ChooserCall{std::move(respond), multiple};
    g_signal_connect(dialog, "response", G_CALLBACK(onChooserResponse), call);
    gtk_native_dialog_show(GTK_NATIVE_DIALOG(dialog));
}

// Works like dialogOpen, but always answers one path or null. Overwrite confirmation means the
// path may name an existing file the user agreed to replace.
void dialogSave(const DesktopSurface& surface, const Args& args, Respond& respond) {
    const auto defaultPath = args.optionalText("defaultPath");
    const auto title = args.optionalText("title");
    const auto filters = readFilters(args);
    args.refuseUnread();
    GtkFileChooserNative* dialog = gtk_file_chooser_native_new(title ? title->c_str() : nullptr, surface.window,
                                                               GTK_FILE_CHOOSER_ACTION_SAVE, nullptr, nullptr);
    GtkFileChooser* chooser = GTK_FILE_CHOOSER(dialog);
    gtk_file_chooser_set_do_overwrite_confirmation(chooser, TRUE);
    gtk_file_chooser_set_local_only(chooser, TRUE);
    addFilters(chooser, filters);
    if (defaultPath && !defaultPath->empty()) {
        // A bare file name is proposed in the chooser's current folder; a
        // path also opens its folder when that exists.
        gchar* base = g_path_get_basename(defaultPath->c_str());
        // Only a path containing '/' moves the folder. "/home/u/q1.pdf" opens "/home/u" if it
        // exists and proposes "q1.pdf"; a bare "q1.pdf" only proposes the name.
        if (defaultPath->find('/') != std::string::npos) {
            gchar* folder = g_path_get_dirname(defaultPath->c_str());
            if (g_file_test(folder, G_FILE_TEST_IS_DIR)) gtk_file_chooser_set_current_folder(chooser, folder);
            g_free(folder);
        }
        gtk_file_chooser_set_current_name(chooser, base);
        g_free(base);
    }
    gtk_native_dialog_set_modal(GTK_NATIVE_DIALOG(dialog), TRUE);
    auto* call = new ChooserCall{std::move(respond), false};
    g_signal_connect(dialog, "response", G_CALLBACK(onChooserResponse), call);
    gtk_native_dialog_show(GTK_NATIVE_DIALOG(dialog));
}

// The labels are kept because the response id is an index into them.
struct MessageCall {
    Respond respond;
    std::vector<std::string> buttons;
};

// Ids 0..n-1 come from the buttons. GTK's negative ids, such as the one for the window being
// closed, fall outside that range.
void onMessageResponse(GtkDialog* dialog, gint response, gpointer data) {
    std::unique_ptr<MessageCall> call(static_cast<MessageCall*>(data));
    gtk_widget_destroy(GTK_WIDGET(dialog));
    // Closing the box (Escape, the title bar) answers null.
    if (response >= 0 && static_cast<std::size_t>(response) < call->buttons.size())
        call->respond(textResult(call->buttons[static_cast<std::size_t>(response)]));
    else
        call->respond(nullResult());
}

// An absent kind, and any unknown kind, gives an info box. With no buttons, a single "OK" is used.
void dialogMessage(const DesktopSurface& surface, const Args& args, Respond& respond) {
    const std::string message = args.text("message");
    const auto title = args.optionalText("title");
    const std::string kind = args.optionalText("kind").value_or("info");
    std::vector<std::string> buttons;
    if (args.has("buttons")) {
        for (const Json& b : args.array("buttons")) {
            if (!b.is_string()) badArgument("buttons", "a list of texts");
            buttons.push_back(b.get<std::string>());
        }
    }
    args.refuseUnread();
    // This also covers an explicit empty list, "buttons": [].
    if (buttons.empty()) buttons.push_back("OK");
    GtkMessageType type = GTK_MESSAGE_INFO;
    if (kind == "warning") type = GTK_MESSAGE_WARNING;
    else if (kind == "error") type = GTK_MESSAGE_ERROR;
    else if (kind == "question") type = GTK_MESSAGE_QUESTION;
    // The message goes through "%s", so '%' characters in it are shown literally instead of being
    // read as format directives.
    GtkWidget* dialog = gtk_message_dialog_new(surface.window, GtkDialogFlags(GTK_DIALOG_MODAL | GTK_DIALOG_DESTROY_WITH_PARENT),
                                               type, GTK_BUTTONS_NONE, "%s", message.c_str());
    if (title) gtk_window_set_title(GTK_WINDOW(dialog), title->c_str());
    // The first label is the main action; GTK places that last (rightmost),
    // so the buttons are added in reverse.
    for (std::size_t i = buttons.size(); i-- > 0;)
        gtk_dialog_add_button(GTK_DIALOG(dialog), buttons[i].c_str(), static_cast<gint>(i));
    // The labels are copied into the record because the handler turns the clicked id back into its
    // label.
    auto* call = new MessageCall{std::move(respond), buttons};
    g_signal_connect(dialog, "response", G_CALLBACK(onMessageResponse), call);
    gtk_widget_show(dialog);
}

// The URL is kept only to name it in a launch failure.
struct UrlCall {
    Respond respond;
    std::string url;
};

// On failure, GLib fills `error`, and its message joins the URL in the failure reply.
void onUrlLaunched(GObject*, GAsyncResult* result, gpointer data) {
    std::unique_ptr<UrlCall> call(static_cast<UrlCall*>(data));
    GError* error = nullptr;
    if (g_app_info_launch_default_for_uri_finish(result, &error)) {
        call->respond(nullResult());
    } else {
        call->respond(Bridge::failure("Could not open " + call->url + ": " + error->message));
        g_error_free(error);
    }
}

// urlRefusal vets the URL before anything is launched. Its text is thrown while `respond` is still
// unmoved, so runDesktopOperation answers it.
void openUrl(const Args& args, Respond& respond) {
    const std::string url = args.text("url");
    args.refuseUnread();
    if (const auto refusal = urlRefusal(url)) throw Error(*refusal);
    g_app_info_launch_default_for_uri_async(url.c_str(), nullptr, nullptr, onUrlLaunched, new UrlCall{std::move(respond), url});
}

// Lives from printToPdf through reading the page rule and printing until "finished". It holds its
// own reference on the view.
struct PrintCall {
    Respond respond;
    WebKitWebView* view;
    std::string path;
    // GTK writes the PDF here, in a private folder; the finished file then
    // reaches `path` through the one writer that replaces files whole.
    std::filesystem::path draft;
    // Empty while every step has succeeded. It is set by a print failure or by a failure in
    // deliverPdf.
    std::string error;
};

// Moves the printed draft to the chosen path and removes its folder.
void deliverPdf(PrintCall& call) {
    // Copies the draft only when printing succeeded. The read is limited to maxReadBytes, and an
    // Error from the read or the write is recorded instead of thrown.
    try {
        if (call.error.empty()) {
            const std::string bytes = readBinaryFile(call.draft, maxReadBytes);
            writeFileFrom(call.path, [&](const ByteSink& sink) { sink(bytes); }, NewFileAccess::umask);
        }
    } catch (const Error& e) {
        call.error = e.what();
    }
    std::error_code ignored;
    // The folder came from g_dir_make_tmp and holds only the draft. It is removed whether or not
    // delivery worked, and removal errors are ignored.
    std::filesystem::remove_all(call.draft.parent_path(), ignored);
}

// WebKit emits "failed" before "finished". This handler only records the message; onPrintFinished
// owns the cleanup.
void onPrintFailed(WebKitPrintOperation*, GError* error, gpointer data) {
    static_cast<PrintCall*>(data)->error = error->message;
}

// `printed` is captured before deliverPdf because delivery can also set `error`. Print failures
// get a prefix naming the path; delivery failures already name it.
void onPrintFinished(WebKitPrintOperation* operation, gpointer data) {
    std::unique_ptr<PrintCall> call(static_cast<PrintCall*>(data));
    g_object_unref(operation);
    g_object_unref(call->view);
    const bool printed = call->error.empty();
    deliverPdf(*call);
    if (call->error.empty()) call->respond(nullResult());
    else if (printed) call->respond(Bridge::failure(call->error));  // the writer names the path
    else call->respond(Bridge::failure("Could not print to " + call->path + ": " + call->error));
}

// The draft's path becomes a file URI through GFile, which escapes characters such as spaces.
// Printing with preset settings shows no print dialog.
void printWithPageRule(PrintCall* call, const std::string& ruleJson) {
    GFile* file = g_file_new_for_path(call->draft.c_str());
    gchar* uri = g_file_get_uri(file);
    g_object_unref(file);
    GtkPrintSettings* settings = gtk_print_settings_new();
    // The file printer carries GTK's translated name.
    gtk_print_settings_set_printer(settings, g_dgettext("gtk30", "Print to File"));
    gtk_print_settings_set(settings, GTK_PRINT_SETTINGS_OUTPUT_FILE_FORMAT, "pdf");
    gtk_print_settings_set(settings, GTK_PRINT_SETTINGS_OUTPUT_URI, uri);
    g_free(uri);
    WebKitPrintOperation* operation = webkit_print_operation_new(call->view);
    webkit_print_operation_set_print_settings(operation, settings);
    g_object_unref(settings);
    // A rule that cannot be used leaves the operation's default page setup.
    applyPageRule(operation, ruleJson);
    // Both handlers share the same record.
    g_signal_connect(operation, "failed", G_CALLBACK(onPrintFailed), call);
    g_signal_connect(operation, "finished", G_CALLBACK(onPrintFinished), call);
    webkit_print_operation_print(operation);
}

// A string result is the JSON text from pageRuleScript. A null result, or a failed evaluation,
// leaves "null", which applyPageRule ignores because it is not an object.
void onPageRuleRead(GObject* view, GAsyncResult* result, gpointer data) {
    auto* call = static_cast<PrintCall*>(data);
    GError* error = nullptr;
    JSCValue* value = webkit_web_view_evaluate_javascript_finish(WEBKIT_WEB_VIEW(view), result, &error);
    std::string rule = "null";
    if (value) {
        if (jsc_value_is_string(value)) {
            gchar* text = jsc_value_to_string(value);
            rule = text;
            g_free(text);
        }
        g_object_unref(value);
    } else {
        g_error_free(error);  // a page that cannot answer prints on the default paper
    }
    printWithPageRule(call, rule);
}

// Prints the page as it is to a PDF file, with no dialog: GTK's own
// "Print to File" printer with PDF output, on the paper of the page rule.
void printToPdf(const DesktopSurface& surface, const Args& args, Respond& respond) {
    const std::string path = args.text("path");
    if (path.empty()) badArgument("path", "a file path");
    args.refuseUnread();
    GError* error = nullptr;
    // GLib replaces the XXXXXX with unique characters and creates the folder. A failure here is
    // thrown before `respond` is moved.
    gchar* folder = g_dir_make_tmp("tallyvane-print-XXXXXX", &error);
    if (!folder) {
        const std::string message = "Could not print to " + path + ": " + error->message;
        g_error_free(error);
        throw Error(message);
    }
    const std::filesystem::path draft = std::filesystem::path(folder) / "print.pdf";
    g_free(folder);
    // The extra reference keeps the view alive until onPrintFinished releases it. `error` starts
    // empty.
    auto* call = new PrintCall{std::move(respond), WEBKIT_WEB_VIEW(g_object_ref(surface.view)), path, draft, {}};
    // A length of -1 means the script is NUL-terminated. The callback continues the chain with the
    // same record.
    webkit_web_view_evaluate_javascript(surface.view, pageRuleScript, -1, nullptr, nullptr, nullptr, onPageRuleRead, call);
}

}  // namespace

// Linear search over the same five names that runDesktopOperation dispatches.
bool isDesktopOperation(std::string_view op) {
    static constexpr std::array<std::string_view, 5> names{"dialogOpen", "dialogSave", "dialogMessage", "openUrl",
                                                           "printToPdf"};
    for (const auto name : names)
        if (op == name) return true;
    return false;
}

void runDesktopOperation(const DesktopSurface& surface, const std::string& op, const std::string& request,
                         Respond respond) {
    // A missing or null "args" acts as an empty object. find on a non-object JSON value also
    // returns end(), so a request that is not an object gets empty arguments too.
    const Json parsed = parseJsonOrDiscarded(request);
    static const Json empty = Json::object();
    const auto argsIt = parsed.find("args");
    const Json& argsJson = (argsIt == parsed.end() || argsIt->is_null()) ? empty : *argsIt;
    // A non-object "args", such as [1, 2], is answered at once without running the operation.
    if (!argsJson.is_object()) return respond(Bridge::failure("The arguments of " + op + " must be an object"));
    try {
        const Args args(argsJson);
        // Each takes `respond` only once its arguments have been read, so a
        // bad argument is still answered here.
        if (op == "dialogOpen") dialogOpen(surface, args, respond);
        else if (op == "dialogSave") dialogSave(surface, args, respond);
        else if (op == "dialogMessage") dialogMessage(surface, args, respond);
        else if (op == "openUrl") openUrl(args, respond);
        else if (op == "printToPdf") printToPdf(surface, args, respond);
        else respond(Bridge::failure("Unknown operation: " + op));
    } catch (const std::exception& e) {
        // Any std::exception thrown while reading arguments or preparing the operation becomes a
        // failure carrying its message.
        respond(Bridge::failure(e.what()));
    }
}

// Each rule field counts only when it is a string; any other value is passed as "". Named papers
// use GTK's PWG name. Explicit sizes get a custom paper named after its size, so 100 by 150 mm
// gives "custom_100.000000x150.000000mm", since std::to_string prints six decimals.
void applyPageRule(WebKitPrintOperation* operation, const std::string& ruleJson) {
    const Json parsed = parseJsonOrDiscarded(ruleJson);
    if (!parsed.is_object()) return;
    const auto field = [&](const char* name) {
        const auto it = parsed.find(name);
        return it != parsed.end() && it->is_string() ? it->get<std::string>() : std::string();
    };
    const auto geometry = pageGeometry(
        {field("size"), field("marginTop"), field("marginRight"), field("marginBottom"), field("marginLeft")});
    if (!geometry) return;
    GtkPaperSize* paper = nullptr;
    if (!geometry->paperName.empty()) {
        paper = gtk_paper_size_new(geometry->paperName.c_str());
    } else {
        const std::string name = "custom_" + std::to_string(geometry->widthMm) + "x" + std::to_string(geometry->heightMm) + "mm";
        paper = gtk_paper_size_new_custom(name.c_str(), name.c_str(), geometry->widthMm, geometry->heightMm, GTK_UNIT_MM);
    }
    GtkPageSetup* setup = gtk_page_setup_new();
    // The paper's default margins stay unless the rule supplied all four margins.
    gtk_page_setup_set_paper_size_and_default_margins(setup, paper);
    gtk_page_setup_set_orientation(setup, geometry->landscape ? GTK_PAGE_ORIENTATION_LANDSCAPE : GTK_PAGE_ORIENTATION_PORTRAIT);
    if (geometry->hasMargins) {
        gtk_page_setup_set_top_margin(setup, geometry->marginTopMm, GTK_UNIT_MM);
        gtk_page_setup_set_right_margin(setup, geometry->marginRightMm, GTK_UNIT_MM);
        gtk_page_setup_set_bottom_margin(setup, geometry->marginBottomMm, GTK_UNIT_MM);
        gtk_page_setup_set_left_margin(setup, geometry->marginLeftMm, GTK_UNIT_MM);
    }
    webkit_print_operation_set_page_setup(operation, setup);
    g_object_unref(setup);
    gtk_paper_size_free(paper);
}

}  // namespace tallyvane

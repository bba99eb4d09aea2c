/*
 * Registers the customer and product operations. Local readers turn the nested customer or product
 * object into its field struct, refusing unknown members, and build the paging query that both
 * query operations share. Handlers pass these, together with the ids, to the records layer; create
 * returns the new record's value, and getCustomer returns null when nothing is found.
 */
#include <nlohmann/json.hpp>

#include "api/groups.h"
#include "api/operation_table.h"
#include "records/parties.h"

namespace tallyvane {
namespace {

// A customer as the form sends it. Every editable field is required, so that
// an update never blanks a field the caller forgot; the read-only fields of a
// record read back (id, createdAt, invoiceCount) may ride along and are ignored.
CustomerFields customerFields(const Args& args) {
    const Args c = args.nested("customer");
    c.allowOnly({"name", "nameArabic", "email", "phone", "address", "addressArabic", "taxNumber", "notes", "id",
                 "createdAt", "invoiceCount"});
    // The braced list fills CustomerFields in member order, so it must keep the order name,
    // nameArabic, email, phone, address, addressArabic, taxNumber, notes.
    return {c.text("name"),    c.text("nameArabic"),    c.text("email"),     c.text("phone"),
            c.text("address"), c.text("addressArabic"), c.text("taxNumber"), c.text("notes")};
}

ProductFields productFields(const Args& args) {
    const Args p = args.nested("product");
    // Unlike the customer, a product takes no invoiceCount, so a product sent back with one is
    // refused.
    p.allowOnly({"name", "nameArabic", "description", "unit", "unitPrice", "id", "createdAt"});
    // All five fields are required, and unitPrice must be a number.
    return {p.text("name"), p.text("nameArabic"), p.text("description"), p.text("unit"), p.number("unitPrice")};
}

// Every member is required here, unlike listQueryFrom's defaults; page is read as a number and
// pageSize as an integer.
PageQuery pageQuery(const Args& args) {
    PageQuery query;
    query.companyId = args.integer("companyId");
    query.search = args.text("search");
    query.page = args.number("page");
    query.pageSize = args.integer("pageSize");
    // A page size below 1, such as 0, is refused; the search text may be empty.
    if (query.pageSize < 1) badArgument("pageSize", "an integer of at least 1");
    return query;
}

Json nothing() { return Json(nullptr); }

}  // namespace

void registerPartiesOperations(OperationTable& table) {
    table.add("listCustomers", [](OperationContext& ctx, const Args& args) {
        return listCustomers(ctx.db(), args.integer("companyId"));
    });
    table.add("getCustomer", [](OperationContext& ctx, const Args& args) {
        const auto customer = getCustomer(ctx.db(), args.integer("customerId"));
        // An unknown id gives null, not an error.
        return customer ? *customer : nothing();
    });
    table.add("createCustomer", [](OperationContext& ctx, const Args& args) {
        // companyId is read before the customer fields, so a missing id is reported first.
        const auto companyId = args.integer("companyId");
        const CustomerFields customer = customerFields(args);
        return Json(createCustomer(ctx.db(), customer, companyId));
    });
    table.add("updateCustomer", [](OperationContext& ctx, const Args& args) {
        const auto customerId = args.integer("customerId");
        const CustomerFields customer = customerFields(args);
        updateCustomer(ctx.db(), customerId, customer);
        return nothing();
    });
    table.add("deleteCustomer", [](OperationContext& ctx, const Args& args) {
        // Returns whatever deleteCustomer reports, unlike deleteProduct, which returns null.
        return Json(deleteCustomer(ctx.db(), args.integer("customerId")));
    });
    table.add("queryCustomers", [](OperationContext& ctx, const Args& args) {
        const PageQuery query = pageQuery(args);
        return queryCustomers(ctx.db(), query);
    });

    table.add("listProducts", [](OperationContext& ctx, const Args& args) {
        return listProducts(ctx.db(), args.integer("companyId"));
    });
    table.add("createProduct", [](OperationContext& ctx, const Args& args) {
        const auto companyId = args.integer("companyId");
        const ProductFields product = productFields(args);
        return Json(createProduct(ctx.db(), product, companyId));
    });
    table.add("updateProduct", [](OperationContext& ctx, const Args& args) {
        const auto productId = args.integer("productId");
        const ProductFields product = productFields(args);
        updateProduct(ctx.db(), productId, product);
        return nothing();
    });
    table.add("deleteProduct", [](OperationContext& ctx, const Args& args) {
        deleteProduct(ctx.db(), args.integer("productId"));
        return nothing();
    });
    table.add("queryProducts", [](OperationContext& ctx, const Args& args) {
        const PageQuery query = pageQuery(args);
        return queryProducts(ctx.db(), query);
    });
}

}  // namespace tallyvane

#pragma once

// A store some years into trading, at the sizes the benchmarks compare: a catalogue, the stock
// ledger that sales leave behind and, when asked, the sales themselves. Written in one
// transaction through prepared statements that are bound and stepped again for every row, so
// the largest fixture takes seconds rather than minutes.

#include "core/database/conn.h"

#include <sqlite3.h>

#include <cstdio>
#include <random>
#include <stdexcept>
#include <string>

namespace quillo::bench {

struct TradeSize {
    int products;
    int movements;
};

constexpr TradeSize kTradeSizes[] = {{10'000, 500'000}, {100'000, 2'000'000}};

// Ids as long as the till's UUID texts, so the indexes have their real width.
inline std::string tradeProductId(int i) {
    char id[40];
    std::snprintf(id, sizeof id, "01900000-0000-7000-8000-%012d", i);
    return id;
}

class TradeWriter {
public:
    explicit TradeWriter(Conn& conn) : db_(conn.handle()) {}
    TradeWriter(const TradeWriter&) = delete;
    TradeWriter& operator=(const TradeWriter&) = delete;

    // `size.products` products (one in twenty inactive, a third without barcode), each with an
    // opening stock no benchmark sale can exhaust, and sale movements up to `size.movements`
    // spread over them. With `withSales`, every five movements belong to one earlier cash sale
    // with its lines, its payment and its outbox row, and one product in four has a lot.
    void write(TradeSize size, bool withSales) {
        Statement product(db_,
                          "INSERT INTO products (id, barcode, name, cost_price_kobo, "
                          "selling_price_kobo, is_taxable, is_active, created_at, updated_at) "
                          "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, 1700000000, 1700000000)");
        Statement movement(db_,
                           "INSERT INTO stock_movements (id, product_id, movement_type, "
                           "quantity_delta, reference_type, reference_id, occurred_at) "
                           "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7)");
        Statement sale(db_,
                       "INSERT INTO sales (id, receipt_number, subtotal_kobo, vat_kobo, "
                       "total_kobo, payment_method, completed_at) "
                       "VALUES (?1, 'R-' || ?2, 5000, 375, 5375, 'cash', ?2)");
        Statement payment(db_,
                          "INSERT INTO sale_payments (id, sale_id, payment_method, amount_kobo) "
                          "VALUES (?1 || '-pay', ?1, 'cash', 5375)");
        Statement event(db_,
                        "INSERT INTO sync_outbox (id, event_type, aggregate_id, payload_json, "
                        "created_at) VALUES (?1 || '-event', 'sale.created', ?1, '{}', ?2)");
        Statement lot(db_,
                      "INSERT INTO product_batches (id, product_id, batch_number, "
                      "quantity_received, quantity_remaining, cost_price_kobo, expiry_date, "
                      "received_at, created_at) VALUES ('lot-' || ?1, ?1, 'B1', 500, ?2, 700, "
                      "1800000000, 1700000000, 1700000000)");
        Statement line(db_,
                       "INSERT INTO sale_lines (id, sale_id, product_id, product_name, quantity, "
                       "unit_price_kobo, line_total_kobo, vat_kobo) "
                       "VALUES (?1, ?2, ?3, ?3, 1, 1075, 1075, 75)");

        std::mt19937 random(42);
        for (int i = 0; i < size.products; ++i) {
            const std::string id = tradeProductId(i);
            product.text(1, id);
            if (i % 3 == 0)
                product.null(2);
            else
                product.integer(2, 6'150'000'000'000 + i);
            product.text(3, "Product " + std::to_string(random() % 100'000));
            product.integer(4, 700 + i % 500);
            product.integer(5, 1'000 + i % 500);
            product.integer(6, i % 4 != 0);
            product.integer(7, i % 20 != 0);
            product.step();
            movement.text(1, "open-" + id);
            movement.text(2, id);
            movement.text(3, "IN");
            movement.integer(4, 1'000'000'000);
            movement.text(5, "OPENING_STOCK");
            movement.text(6, id);
            movement.integer(7, 1'700'000'000);
            movement.step();
            // A received lot on one product in four, half of them used up.
            if (withSales && i % 4 == 0) {
                lot.text(1, id);
                lot.integer(2, i % 8 == 0 ? 0 : 250);
                lot.step();
            }
        }
        std::uniform_int_distribution<int> anyProduct(0, size.products - 1);
        std::string saleId;
        for (int i = size.products; i < size.movements; ++i) {
            const int n = i - size.products;
            const qint64 when = 1'700'000'000 + 60LL * (n / 5);
            const std::string productId = tradeProductId(anyProduct(random));
            char id[40];
            std::snprintf(id, sizeof id, "01910000-0000-7000-8000-%012d", n);
            if (withSales && n % 5 == 0) {
                char sid[40];
                std::snprintf(sid, sizeof sid, "01920000-0000-7000-8000-%012d", n / 5);
                saleId = sid;
                sale.text(1, saleId);
                sale.integer(2, when);
                sale.step();
                payment.text(1, saleId);
                payment.step();
                event.text(1, saleId);
                event.integer(2, when);
                event.step();
            }
            if (withSales) {
                line.text(1, std::string(id) + "-line");
                line.text(2, saleId);
                line.text(3, productId);
                line.step();
            }
            movement.text(1, id);
            movement.text(2, productId);
            movement.text(3, "OUT");
            movement.integer(4, -1);
            movement.text(5, "SALE");
            movement.text(6, withSales ? saleId : std::string(id));
            movement.integer(7, when);
            movement.step();
        }
    }

private:
    class Statement {
    public:
        Statement(sqlite3* db, const char* sql) : db_(db) {
            if (sqlite3_prepare_v2(db, sql, -1, &stmt_, nullptr) != SQLITE_OK)
                throw std::runtime_error(sqlite3_errmsg(db));
        }
        ~Statement() { sqlite3_finalize(stmt_); }
        Statement(const Statement&) = delete;
        Statement& operator=(const Statement&) = delete;

        void text(int at, const std::string& value) {
            sqlite3_bind_text(stmt_, at, value.data(), static_cast<int>(value.size()),
                              SQLITE_TRANSIENT);
        }
        void integer(int at, qint64 value) { sqlite3_bind_int64(stmt_, at, value); }
        void null(int at) { sqlite3_bind_null(stmt_, at); }
        void step() {
            if (sqlite3_step(stmt_) != SQLITE_DONE) throw std::runtime_error(sqlite3_errmsg(db_));
            sqlite3_reset(stmt_);
        }

    private:
        sqlite3* db_;
        sqlite3_stmt* stmt_ = nullptr;
    };

    sqlite3* db_;
};

}  // namespace quillo::bench

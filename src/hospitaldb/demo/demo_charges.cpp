// The operating room's charge posting: the departments it charges, the
// drug and supply master behind the stock rows, and oxygen.
#include "hospitaldb/hospitaldb.h"
#include "platform/db/connection.h"

namespace hospitaldb {

void loadDemoCharges(Connection& c)
{
    const char* const departments[][2] = {{"OX", "OXYGEN"}, {"MD", "PROFESSIONAL FEE"}, {"AN", "ANESTHESIA"}};
    for (const auto& d : departments)
        c.execute(QStringLiteral("INSERT INTO BUILD_FILE..tbCoRevenueCode (RevenueID, Description, LocationID, StockCardRevenueID) "
                                 "VALUES (?, ?, '', ?)"),
                  {QString::fromLatin1(d[0]), QString::fromLatin1(d[1]), QString::fromLatin1(d[0])});
    const char* const charged[] = {"OR", "OX", "PH", "CS", "MD", "AN"};
    for (int i = 0; i < 6; ++i)
        c.execute(QStringLiteral("INSERT INTO STATION..tbNurseChargingCodes (StationID, RevenueID, SortOrder) VALUES ('OR', ?, ?)"),
                  {QString::fromLatin1(charged[i]), i + 1});

    struct Item {
        const char* id;
        const char* name;
        const char* description;
        double in, out, cost;
        int status;
    };
    const Item items[] = {{"PH001", "CEFAZOLIN", "1 G VIAL", 350, 385, 210, 0},
                          {"PH002", "TRAMADOL", "50 MG/ML AMPULE", 120, 132, 70, 0},
                          {"PH003", "BUPIVACAINE", "0.5% 10 ML VIAL", 480, 528, 300, 0},
                          {"CS001", "SURGICAL GLOVES", "SIZE 7 PAIR", 45, 50, 22, 0},
                          {"CS002", "PERITONEAL DIALYSIS SET", "ADULT", 1800, 1980, 1200, 0},
                          {"CS003", "SUTURE CHROMIC 2-0", "DISCONTINUED", 95, 105, 50, 1}};
    for (const Item& i : items)
        c.execute(QStringLiteral("INSERT INTO INVENTORY..tbInvMaster (ItemID, ItemName, Description, SellingPriceIn, "
                                 "SellingPriceOut, AverageCost, Status, Unrestricted) VALUES (?, ?, ?, ?, ?, ?, ?, 1)"),
                  {QString::fromLatin1(i.id), QString::fromLatin1(i.name), QString::fromLatin1(i.description), i.in, i.out,
                   i.cost, i.status});

    const char* const dosages[][3] = {{"OD", "ONCE A DAY", "1"}, {"BID", "TWICE A DAY", "2"}, {"TID", "THREE TIMES A DAY", "3"}, {"QID", "FOUR TIMES A DAY", "4"}, {"STAT", "AT ONCE", "1"}};
    for (const auto& d : dosages)
        c.execute(QStringLiteral("INSERT INTO BUILD_FILE..tbCoDosage (DosageID, Dosage, Frequency) VALUES (?, ?, ?)"),
                  {QString::fromLatin1(d[0]), QString::fromLatin1(d[1]), QString::fromLatin1(d[2])});

    const char* const oxygen[][2] = {{"OX001", "OXYGEN TANK (PER PSI READING)"}, {"OX002", "OXYGEN PIPED (PER HOUR)"}};
    const double oxygenRate[] = {500, 150};
    for (int i = 0; i < 2; ++i) {
        QVariantList values{QString::fromLatin1(oxygen[i][0]), QString::fromLatin1(oxygen[i][1])};
        for (int k = 0; k < 9; ++k)
            values << oxygenRate[i];
        c.execute(QStringLiteral("INSERT INTO BUILD_FILE..tbCoOtherRevenue (OtherRevenueID, Description, OtherSectionID, SectionID, "
                                 "ORSection, RateA, RateB, RateC, RateD, RateE, RateF, RateG, RateH, RateI, FixRate) "
                                 "VALUES (?, ?, 'OX', '', '', ?, ?, ?, ?, ?, ?, ?, ?, ?, 'N')"),
                  values);
    }
    // The piped oxygen is charged by the hour from an open pipe.
    c.execute(QStringLiteral("UPDATE BUILD_FILE..tbCoOtherRevenue SET IsOpenCLose = '1' WHERE OtherRevenueID = 'OX002'"));

    // The operating room charges its procedures and fees as services: it
    // keeps no stock of its own to charge from. Its supplies come from
    // central supply, whose stock rooms are of the central-supply kind, so a
    // supply is booked (and returned) as a supply, not as a medicine.
    c.execute(QStringLiteral("UPDATE BUILD_FILE..tbCoRevenueCode SET LocationID = '' WHERE RevenueID = 'OR'"));
    c.execute(QStringLiteral("UPDATE INVENTORY..tbInvLocation SET InventoryType = 'C' WHERE LocationID IN ('CS1', 'ORS')"));

    // What the operating room's packages hold: the procedure and fees as
    // services, the supplies and medicines from their stock rooms, and the
    // cholecystectomy's culture, whose specimen is chosen when it is charged.
    struct PackageItem {
        const char* package;
        const char* revenue;
        const char* item;
        double quantity, amount;
        const char* location;
    };
    const PackageItem packageItems[] = {{"PK001", "OR", "OR001", 1, 3500, ""}, {"PK001", "OR", "OR003", 1, 1800, ""}, {"PK001", "PH", "PH002", 2, 240, "PH1"}, {"PK002", "OR", "OR006", 1, 28000, ""}, {"PK002", "OR", "OR003", 1, 1800, ""}, {"PK002", "PH", "PH001", 2, 700, "PH1"}, {"PK002", "CS", "CS002", 1, 1800, "CS1"}, {"PK003", "OR", "OR005", 1, 35000, ""}, {"PK003", "OR", "OR010", 1, 900, ""}, {"PK003", "PH", "PH001", 1, 350, "PH1"}, {"PK003", "LB", "LB016", 1, 1200, ""}};
    for (const PackageItem& i : packageItems)
        c.execute(QStringLiteral("INSERT INTO BUILD_FILE..tbCoPackageItems (PackageID, RevenueID, SummaryCode, ItemID, Quantity, Amount, "
                                 "LocationID) VALUES (?, ?, ?, ?, ?, ?, ?)"),
                  {QString::fromLatin1(i.package), QString::fromLatin1(i.revenue), QString::fromLatin1(i.revenue),
                   QString::fromLatin1(i.item), i.quantity, i.amount, QString::fromLatin1(i.location)});

    // The mark-ups a priced procedure may take: a share of the price ("*")
    // or an amount added to it ("+"); the older factor table alongside.
    struct MarkUp {
        const char* description;
        double value;
        const char* operation;
        const char* status;
    };
    const MarkUp markUps[] = {{"HOLIDAY / SUNDAY", 0.3, "*", "A"},
                              {"AFTER OFFICE HOURS", 0.2, "*", "A"},
                              {"ADDITIONAL INSTRUMENT SET", 500, "+", "A"},
                              {"OLD EMERGENCY RATE", 0.5, "*", "I"}};
    for (const MarkUp& m : markUps)
        c.execute(QStringLiteral("INSERT INTO STATION..tbORMarkUp (Description, MarkUp, Operation, Status) VALUES (?, ?, ?, ?)"),
                  {QString::fromLatin1(m.description), m.value, QString::fromLatin1(m.operation), QString::fromLatin1(m.status)});
    const std::pair<const char*, double> factors[] = {{"HOLIDAY / SUNDAY", 1.3}, {"AFTER OFFICE HOURS", 1.2}};
    for (const auto& [name, factor] : factors)
        c.execute(QStringLiteral("INSERT INTO STATION..tbMarkUp (MarkupName, MarkUp) VALUES (?, ?)"), {QString::fromLatin1(name), factor});
}

} // namespace hospitaldb

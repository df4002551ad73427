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
    const Item items[] = {{"PH0001", "CEFAZOLIN", "1 G VIAL", 350, 385, 210, 0},
                          {"PH0002", "TRAMADOL", "50 MG/ML AMPULE", 120, 132, 70, 0},
                          {"PH0003", "BUPIVACAINE", "0.5% 10 ML VIAL", 480, 528, 300, 0},
                          {"CS0001", "SURGICAL GLOVES", "SIZE 7 PAIR", 45, 50, 22, 0},
                          {"CS0002", "PERITONEAL DIALYSIS SET", "ADULT", 1800, 1980, 1200, 0},
                          {"CS0003", "SUTURE CHROMIC 2-0", "DISCONTINUED", 95, 105, 50, 1}};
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
                                 "ORSection, RateA, RateB, RateC, RateD, RateE, RateF, RateG, RateH, RateI, FixedRate) "
                                 "VALUES (?, ?, 'OX', '', '', ?, ?, ?, ?, ?, ?, ?, ?, ?, 'N')"),
                  values);
    }
    // The piped oxygen is charged by the hour from an open pipe.
    c.execute(QStringLiteral("UPDATE BUILD_FILE..tbCoOtherRevenue SET IsOpenCLose = '1' WHERE OtherRevenueID = 'OX002'"));
}

} // namespace hospitaldb

-- BUILD_FILE: the hospital's holidays, with the greeting shown on the day.

CREATE TABLE BUILD_FILE..tbHoliday (
    HolidayID IDENTITY,
    HolidayDate DATETIME,
    HolidayName VARCHAR(100),
    HolidayGreeting VARCHAR(500)
);
CREATE INDEX ix_build_file_holiday_holidaydate ON BUILD_FILE..tbHoliday (HolidayDate);

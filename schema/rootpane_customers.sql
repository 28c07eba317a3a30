-- The customer list: one row per customer, keyed by its code.
CREATE TABLE consumer_dengji (
    bianhao varchar(20) NOT NULL PRIMARY KEY,
    mingcheng varchar(50) NULL,
    dianhua varchar(50) NULL,
    dizhi varchar(255) NULL
);

-- The vehicle cash book: income ("1") and expense ("0") records with their audit. The record number is
-- typed and need not be unique; the id names a record.
CREATE TABLE table_other_Change_Money (
    id int identity NOT NULL,
    收支编号 char(50) NULL,
    收支标志 char(10) NULL,
    发生日期 datetime NULL,
    发票号 char(50) NULL,
    交易对象 char(50) NULL,
    收支项目 char(10) NULL,
    金额 decimal(18,2) NULL,
    操作员 char(10) NULL,
    操作时间 datetime NULL,
    备注 char(255) NULL,
    审核标志 char(10) NULL DEFAULT '0',
    审核人 char(10) NULL,
    审核时间 datetime NULL,
    PRIMARY KEY (id)
);
CREATE INDEX ix_other_Change_Money_收支编号 ON table_other_Change_Money (收支编号);

-- Car mortgages: registrations and repayments. Their numbers (编号) may stay empty, so the rows are keyed
-- by a hidden identity id that the windows use to change or delete exactly the row shown; a number that
-- is not blank is unique. Amounts keep cents.
CREATE TABLE Tab_车辆按揭登记 (
    id int IDENTITY NOT NULL PRIMARY KEY,
    编号 varchar(50) NULL,
    车牌号 varchar(50) NULL,
    车主姓名 varchar(50) NULL,
    地址 varchar(50) NULL,
    身份证号码 varchar(50) NULL,
    固定电话 varchar(50) NULL,
    手机号码 varchar(50) NULL,
    厂牌类型 varchar(255) NULL,
    发动机号 varchar(50) NULL,
    车架号 varchar(50) NULL,
    车辆抵押 varchar(10) NULL,
    登记证书号 varchar(50) NULL,
    银行 varchar(50) NULL,
    借款时间 datetime NULL,
    借款金额 decimal(18,2) NULL,
    利率 varchar(10) NULL,
    还款方式 varchar(100) NULL,
    按揭期限 varchar(50) NULL,
    按揭到期时间 datetime NULL,
    还款时间 datetime NULL,
    备注 varchar(50) NULL
);

CREATE UNIQUE INDEX ux_anjie_bianhao ON Tab_车辆按揭登记 (rtrim(ltrim(编号))) WHERE rtrim(ltrim(编号)) <> '';

CREATE TABLE TAB_车辆按揭还款表 (
    id int IDENTITY NOT NULL PRIMARY KEY,
    编号 varchar(50) NULL,
    车牌号 varchar(50) NULL,
    车主姓名 varchar(50) NULL,
    还款时间 datetime NULL,
    还款本金 decimal(18,2) NULL,
    还款利率额 decimal(18,2) NULL,
    余额 decimal(18,2) NULL,
    到期时间 datetime NULL,
    备注 varchar(255) NULL
);

CREATE UNIQUE INDEX ux_anjie_huankuan_bianhao ON TAB_车辆按揭还款表 (rtrim(ltrim(编号))) WHERE rtrim(ltrim(编号)) <> '';

-- Expiry handling history: one row per handling of an affiliation, insurance, annual inspection,
-- second-level maintenance or operating permit expiry. 编号 is the handling number (kind prefix, date,
-- operator id and a sequence), unique within its table.
CREATE TABLE table_挂靠到期历史表 (
    编号 varchar(30) NOT NULL PRIMARY KEY,
    车牌号 varchar(50) NULL,
    车主姓名 varchar(50) NULL,
    原挂靠到期时间 datetime NULL,
    新挂靠到期时间 datetime NULL,
    操作员 varchar(30) NULL,
    操作时间 datetime NULL,
    备注 varchar(300) NULL
);

-- The insurance history keeps the amounts with cents.
CREATE TABLE table_保险历史记录表 (
    编号 varchar(50) NOT NULL PRIMARY KEY,
    车牌号 varchar(50) NULL,
    车主姓名 varchar(50) NULL,
    原投保日期 datetime NULL,
    原投保金额 decimal(18,2) NULL,
    原投保险种 varchar(255) NULL,
    原保险到期时间 datetime NULL,
    新投保时间 datetime NULL,
    新投保金额 decimal(18,2) NULL,
    新投保险种 varchar(255) NULL,
    新保险到期时间 datetime NULL,
    录入时间 datetime NULL,
    登记人 varchar(10) NULL,
    备注 varchar(255) NULL,
    原保单号 varchar(255) NULL,
    新保单号 varchar(255) NULL,
    原保险公司 varchar(200) NULL,
    原交强险单号 varchar(200) NULL,
    新保险公司 varchar(200) NULL,
    新强险单号 varchar(50) NULL,
    原强险到期时间 datetime NULL,
    新强险到期时间 datetime NULL
);

CREATE TABLE table_年审历史记录表 (
    编号 varchar(50) NOT NULL PRIMARY KEY,
    车牌号 varchar(50) NULL,
    车主姓名 varchar(50) NULL,
    原年审到期时间 datetime NULL,
    新年审到期时间 datetime NULL,
    操作员 varchar(30) NULL,
    备注 varchar(30) NULL,
    原年审时间 datetime NULL,
    新年审时间 datetime NULL,
    操作时间 datetime NULL
);

CREATE TABLE table_二级维护历史表 (
    编号 varchar(50) NOT NULL PRIMARY KEY,
    车牌号 varchar(50) NULL,
    车主姓名 varchar(50) NULL,
    原二级维护到期时间 datetime NULL,
    新二级维护到期时间 datetime NULL,
    操作员 varchar(10) NULL,
    登记时间 datetime NULL,
    备注 varchar(800) NULL
);

CREATE TABLE table_营运证到期历史表 (
    编号 varchar(50) NOT NULL PRIMARY KEY,
    车牌号 varchar(50) NULL,
    车主姓名 varchar(50) NULL,
    原营运证到期时间 datetime NULL,
    新营运证到期时间 datetime NULL,
    操作时间 datetime NULL,
    备注 varchar(300) NULL,
    操作员 varchar(26) NULL
);

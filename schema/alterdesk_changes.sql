-- Owner transfers, plate changes, cancellations and lay-ups. Each record is numbered in its own series
-- (a whole number padded with zeros); the number is the record's key.
--
-- table_车主异动记录表: one row per owner transfer. The owner names are as wide as the register's, from
-- which the old one is copied and into which the new one is written.
CREATE TABLE table_车主异动记录表 (
    车主异动编号 varchar(30) NOT NULL PRIMARY KEY,
    车牌号 varchar(30) NULL,
    原车主 varchar(50) NULL,
    新车主 varchar(50) NULL,
    新车主住址 varchar(50) NULL,
    固定电话 varchar(50) NULL,
    手机号码 varchar(50) NULL,
    身份证号 varchar(50) NULL,
    所在区域 varchar(50) NULL,
    变更时间 datetime NULL,
    变更原因 varchar(300) NULL,
    车辆价格 decimal(18,0) NULL,
    备注 varchar(300) NULL,
    操作员 varchar(10) NULL,
    原车主身份证 varchar(50) NULL,
    原车主电话号码 varchar(50) NULL,
    车辆发动机号 varchar(100) NULL,
    车架号 varchar(100) NULL
);

-- table_车牌变更记录表: the plate change log; it keeps the old and the new plate.
CREATE TABLE table_车牌变更记录表 (
    牌照变更编号 varchar(20) NOT NULL PRIMARY KEY,
    原车牌号 varchar(30) NULL,
    新车牌号 varchar(30) NULL,
    操作员 varchar(30) NULL,
    变更时间 datetime NULL,
    变更原因 varchar(30) NULL,
    备注 varchar(30) NULL
);

-- table_挂靠注销记录表: affiliation cancellations; the plate is as wide as the register's.
CREATE TABLE table_挂靠注销记录表 (
    挂靠注销编号 varchar(20) NOT NULL PRIMARY KEY,
    车牌号 varchar(30) NULL,
    注销时间 datetime NULL,
    注销原因 varchar(200) NULL,
    备注 varchar(200) NULL,
    操作员 varchar(10) NULL
);

-- table_车辆报停记录表: lay-ups, numbered with six digits.
CREATE TABLE table_车辆报停记录表 (
    报停编号 varchar(50) NOT NULL PRIMARY KEY,
    车牌号 varchar(50) NULL,
    报停时间 datetime NULL,
    报停原因 varchar(255) NULL,
    备注 varchar(255) NULL,
    操作员 varchar(50) NULL
);

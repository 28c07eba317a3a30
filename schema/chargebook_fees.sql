-- The older fee registration, one row per payment, and its quarters.
--
-- tab_费用登记表: 收费编号 may stay empty, so the rows are keyed by a hidden identity id that the windows
-- use to change or delete exactly the row shown; a number that is not blank is unique. The plate and
-- owner are as wide as the register's, from which they are copied.
CREATE TABLE tab_费用登记表 (
    id int IDENTITY NOT NULL PRIMARY KEY,
    收费编号 varchar(10) NULL,
    车牌号 varchar(30) NULL,
    车主姓名 varchar(50) NULL,
    收费时间 datetime NULL,
    费用名称 varchar(10) NULL,
    收费标准 varchar(10) NULL,
    所交年月 varchar(10) NULL,
    所交季度 varchar(10) NULL,
    所交年 varchar(10) NULL,
    本次交费金额 decimal(18,2) NULL,
    本次是否欠款 varchar(10) NULL,
    所欠金额 decimal(18,4) NULL,
    费用到期时间 datetime NULL,
    征收吨位 decimal(18,0) NULL,
    包缴率 varchar(10) NULL
);

CREATE UNIQUE INDEX ux_feiyong_dengji_bianhao ON tab_费用登记表 (rtrim(ltrim(收费编号))) WHERE rtrim(ltrim(收费编号)) <> '';
-- The days the lists' queries and the reminder of fees falling due read among years of registrations.
CREATE INDEX ix_feiyong_dengji_收费时间 ON tab_费用登记表 (收费时间);
CREATE INDEX ix_feiyong_dengji_费用到期时间 ON tab_费用登记表 (费用到期时间);
-- The lists show the registrations by number and read on as the clerk scrolls: the unique index above
-- holds the trimmed numbers, which give no order of the numbers themselves.
CREATE INDEX ix_feiyong_dengji_收费编号 ON tab_费用登记表 (收费编号);

-- tab_交费季度表: the quarters; set-up data.
CREATE TABLE tab_交费季度表 (
    交费季度编号 varchar(10) NOT NULL PRIMARY KEY,
    交费季度名称 varchar(10) NULL
);

INSERT INTO tab_交费季度表 (交费季度编号, 交费季度名称) VALUES ('1', '第一季度');
INSERT INTO tab_交费季度表 (交费季度编号, 交费季度名称) VALUES ('2', '第二季度');
INSERT INTO tab_交费季度表 (交费季度编号, 交费季度名称) VALUES ('3', '第三季度');
INSERT INTO tab_交费季度表 (交费季度编号, 交费季度名称) VALUES ('4', '第四季度');

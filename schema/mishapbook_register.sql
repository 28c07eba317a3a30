-- The accident and claim register. Their numbers (事故编号, 自编号) may stay empty, so the rows are keyed
-- by a hidden identity id that the windows use to change or delete exactly the row shown; a number that
-- is not blank is unique.
--
-- T_事故登记: the accident log. Copied columns are as wide as their sources; the amounts keep cents.
CREATE TABLE T_事故登记 (
    id int IDENTITY NOT NULL PRIMARY KEY,
    事故编号 varchar(10) NULL,
    司机姓名 varchar(50) NULL,
    司机性别 varchar(2) NULL,
    准驾车型 varchar(10) NULL,
    车辆牌号 varchar(30) NULL,
    事故时间 datetime NULL,
    事故地点 varchar(50) NULL,
    事故原因 varchar(100) NULL,
    事故损失 varchar(100) NULL,
    事故责任人 varchar(50) NULL,
    申请理陪时间 datetime NULL,
    理赔金额 decimal(18,4) NULL,
    处理结果 varchar(100) NULL,
    结案时间 datetime NULL,
    保险公司 varchar(200) NULL,
    发动机号 varchar(50) NULL,
    车架号 varchar(50) NULL,
    投保险种 varchar(200) NULL,
    保险勘查人 varchar(50) NULL,
    现场民警 varchar(20) NULL,
    事故认定书编号 varchar(50) NULL,
    损害赔偿调解号 varchar(50) NULL,
    责任比例 varchar(50) NULL,
    公司垫付项目 varchar(255) NULL,
    公司垫付金额 decimal(18,2) NULL,
    保险勘查人电话 varchar(80) NULL,
    现场民警电话 varchar(80) NULL
);

CREATE UNIQUE INDEX ux_shigu_bianhao ON T_事故登记 (rtrim(ltrim(事故编号))) WHERE rtrim(ltrim(事故编号)) <> '';

-- Tab_事故理赔: the claim payments.
CREATE TABLE Tab_事故理赔 (
    id int IDENTITY NOT NULL PRIMARY KEY,
    车牌号 varchar(50) NULL,
    车主姓名 varchar(50) NULL,
    保险公司 varchar(60) NULL,
    赔款收据号 varchar(50) NULL,
    报案号 varchar(50) NULL,
    立案编号 varchar(50) NULL,
    赔款计算书号 varchar(50) NULL,
    赔款金额 decimal(18,2) NULL,
    赔款时间 datetime NULL,
    备注 varchar(50) NULL,
    自编号 varchar(50) NULL
);

CREATE UNIQUE INDEX ux_lipei_zibianhao ON Tab_事故理赔 (rtrim(ltrim(自编号))) WHERE rtrim(ltrim(自编号)) <> '';

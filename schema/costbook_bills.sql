-- Fee bills and the ledgers they post to.
--
-- table_cheliangfeiyong_total: one row per bill, keyed by its bill number; 收费时间 is the server's time of
-- entry. The columns copied from the register (档案号 from 登记编号, 车主姓名) are as wide as their source.
CREATE TABLE table_cheliangfeiyong_total (
    档案号 char(50) NULL,
    收费编号 char(50) NOT NULL,
    车牌号 char(50) NULL,
    车主姓名 char(50) NULL,
    收费时间 datetime NULL DEFAULT getdate(),
    业务员 char(50) NULL,
    制单人 char(50) NULL,
    审核状态 char(10) NULL DEFAULT '0',
    备注 char(100) NULL,
    车主地址 char(50) NULL,
    身份证号码 char(50) NULL,
    所在区域 char(50) NULL,
    电话号码 char(50) NULL,
    车辆类别 char(50) NULL,
    PRIMARY KEY (收费编号)
);
CREATE INDEX ix_cheliangfeiyong_total_收费时间 ON table_cheliangfeiyong_total (收费时间);

-- table_Car_feiyong_detail: the fee lines of a bill; the latest line of a fee is the highest id.
CREATE TABLE table_Car_feiyong_detail (
    id int identity NOT NULL,
    收费编号 char(50) NULL,
    车牌号 char(50) NULL,
    费用名称 char(50) NULL,
    费用类别 char(50) NULL,
    收费标准 decimal(18,2) NULL,
    应收欠款 decimal(18,2) NULL,
    本次应收 decimal(18,2) NULL,
    本次实收 decimal(18,2) NULL,
    欠款余额 decimal(18,2) NULL,
    下次缴费时间 datetime NULL,
    审核状态 char(10) NULL DEFAULT '0',
    审核人 char(10) NULL,
    审核时间 datetime NULL,
    PRIMARY KEY (id)
);
CREATE INDEX ix_Car_feiyong_detail_收费编号 ON table_Car_feiyong_detail (收费编号);
CREATE INDEX ix_Car_feiyong_detail_车牌号 ON table_Car_feiyong_detail (车牌号, 费用名称);
-- An amount the registration lists are queried for, among years of lines: each amount they show.
CREATE INDEX ix_Car_feiyong_detail_收费标准 ON table_Car_feiyong_detail (收费标准);
CREATE INDEX ix_Car_feiyong_detail_应收欠款 ON table_Car_feiyong_detail (应收欠款);
CREATE INDEX ix_Car_feiyong_detail_本次应收 ON table_Car_feiyong_detail (本次应收);
CREATE INDEX ix_Car_feiyong_detail_本次实收 ON table_Car_feiyong_detail (本次实收);
CREATE INDEX ix_Car_feiyong_detail_欠款余额 ON table_Car_feiyong_detail (欠款余额);

-- 应收款表, 应付款表: receivable and payable movements of a vehicle (payables stored negative). The hidden id
-- lets a list delete exactly the row it shows.
CREATE TABLE 应收款表 (
    车主姓名 char(50) NULL,
    车牌号 char(50) NULL,
    期初余额 decimal(18,2) NULL,
    摘要 char(50) NULL,
    增加欠款 decimal(18,2) NULL,
    减少欠款 decimal(18,2) NULL,
    应收余额 decimal(18,2) NULL,
    记录时间 datetime NULL,
    收费编号 char(50) NULL,
    id int identity NOT NULL,
    PRIMARY KEY (id)
);
CREATE INDEX ix_应收款表_车牌号 ON 应收款表 (车牌号);
-- The ledger lists are queried by owner as by plate.
CREATE INDEX ix_应收款表_车主姓名 ON 应收款表 (车主姓名);
-- The ledger lists show the oldest movements first and read on as the clerk scrolls.
CREATE INDEX ix_应收款表_记录时间 ON 应收款表 (记录时间, id);
-- An amount the ledger lists are queried for, among years of movements: each amount they show.
CREATE INDEX ix_应收款表_期初余额 ON 应收款表 (期初余额);
CREATE INDEX ix_应收款表_增加欠款 ON 应收款表 (增加欠款);
CREATE INDEX ix_应收款表_减少欠款 ON 应收款表 (减少欠款);
CREATE INDEX ix_应收款表_应收余额 ON 应收款表 (应收余额);

CREATE TABLE 应付款表 (
    车主姓名 char(50) NULL,
    车牌号 char(50) NULL,
    期初余额 decimal(18,2) NULL,
    摘要 char(50) NULL,
    增加付款 decimal(18,2) NULL,
    减少付款 decimal(18,2) NULL,
    应付余额 decimal(18,2) NULL,
    记录时间 datetime NULL,
    收费编号 char(50) NULL,
    id int identity NOT NULL,
    PRIMARY KEY (id)
);
CREATE INDEX ix_应付款表_车牌号 ON 应付款表 (车牌号);
CREATE INDEX ix_应付款表_车主姓名 ON 应付款表 (车主姓名);
CREATE INDEX ix_应付款表_记录时间 ON 应付款表 (记录时间, id);
CREATE INDEX ix_应付款表_期初余额 ON 应付款表 (期初余额);
CREATE INDEX ix_应付款表_增加付款 ON 应付款表 (增加付款);
CREATE INDEX ix_应付款表_减少付款 ON 应付款表 (减少付款);
CREATE INDEX ix_应付款表_应付余额 ON 应付款表 (应付余额);
